#pragma once

#include "CShotContext.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class CSceneWatch;

// What went wrong in a scene: its name and what.
struct SSceneFailure {
    std::string scene;
    QString what;
};

// Takes the picture of a scene's window: false when it could not, having
// said why.
using TakePicture = std::function<bool(const SShot& shot, QWidget& window)>;

// Sets up each scene of shots in turn under the watch, hands its window
// (the main window where it names none) to take once raised and drawn, and
// cleans up. Returns what went wrong, in order: a window the watch took
// down (a message the scene does not show on purpose, which the picture may
// lack), or a picture not taken.
std::vector<SSceneFailure> RunScenes(CShotContext& context, const std::vector<SShot>& shots, CSceneWatch& watch,
                                     const TakePicture& take);
