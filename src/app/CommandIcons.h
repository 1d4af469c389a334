#pragma once

#include <QIcon>

// The pictures of the tool buttons and menu items, drawn here in a few
// strokes on a 16 x 16 grid; Qt derives the greyed picture of a disabled
// command from them.
enum class CommandGlyph {
    New,
    Open,
    Save,
    OptionSimulation,
    OptionSpecimen,
    OptionXRay,
    OptionAdvanced,
    OptionPhysicsModel,
    ResultGeneral,
    ResultTrajectory,
    ResultDistribution,
    ResultSpecial,
    Run,
    Pause,
    Stop,
    AutoScale,
    ManualScale,
};

QIcon CommandIcon(CommandGlyph glyph);
