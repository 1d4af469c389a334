#pragma once

class COptionOpener;

// The new-simulation wizard: the eight option pages in order (Simulation,
// Specimen, X-Ray, Advanced, Physics Model, Result General, Result
// Trajectory, Result Distribution), each in wizard mode with one shared
// status that starts at StatusNext. A page's Next or its close box (status
// left as it was) leads to the next page; Finish (StatusFinish) or Cancel
// (StatusStop) ends the wizard. True when it ended with Finish: the run is to
// start.
bool RunOptionWizard(COptionOpener& opener);
