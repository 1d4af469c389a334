/*
 * Runs each scene in list order under the watch, pictures its window, cleans up, and collects the
 * failures.
 */
#include "RunScenes.h"

#include "CSceneWatch.h"
#include "app/TFMain.h"

std::vector<SSceneFailure> RunScenes(CShotContext& context, const std::vector<SShot>& shots, CSceneWatch& watch,
                                     const TakePicture& take)
{
    std::vector<SSceneFailure> failures;
    for (const SShot& shot : shots) {
        watch.Begin(shot.name);
        SShotScene scene = shot.scene(context);
        QWidget* widget = scene.widget != nullptr ? scene.widget : &context.Main();
        widget->raise();
        widget->activateWindow();
        CShotContext::Settle(200);
        // Taken before cleanup, which deletes or closes the pictured window.
        const bool taken = take(shot, *widget);
        if (scene.cleanUp)
            scene.cleanUp();
        CShotContext::Settle(100);
        // Read after cleanup and a settle, so messages raised during cleanup also count against
        // this scene.
        for (const QString& message : watch.End())
            failures.push_back(
                {shot.name, QStringLiteral("a message it does not show on purpose, taken down: ") + message});
        if (!taken)
            failures.push_back({shot.name, QStringLiteral("no picture")});
    }
    return failures;
}
