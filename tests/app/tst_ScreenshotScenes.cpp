#include "AppTestSupport.h"
#include "CSceneWatch.h"
#include "RunScenes.h"
#include "ShotList.h"

#include "app/TFMain.h"
#include "forms/CGenFunctionForm.h"

#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <mutex>

namespace {

// Scenes of the watch's own: a box shown on purpose, as the scenes of
// messages show theirs; a message and a question through the program's
// modal box, which nobody answers here.
QPointer<QMessageBox> g_shownBox;
bool g_answer = true;

SShotScene ShowsABox(CShotContext& shot)
{
    g_shownBox = new QMessageBox(QMessageBox::Warning, "Shown", "On purpose.", QMessageBox::Ok, &shot.Main());
    g_shownBox->setWindowModality(Qt::NonModal);
    g_shownBox->show();
    CShotContext::Settle(100);
    return {g_shownBox, [] { delete g_shownBox; }};
}

SShotScene Tells(CShotContext&)
{
    GenFunctionForm().ShowMessage("The file opened with a warning.", "Warning", CMessageBox::Icon::Exclamation);
    return {};
}

SShotScene Asks(CShotContext&)
{
    g_answer = GenFunctionForm().Ask("Run it?", "Question", "Run");
    return {};
}

// Holds its thread until the watch has named it (at most a minute).
std::mutex g_overrunMutex;
std::string g_overrun;
std::atomic<bool> g_overrunTold = false;

SShotScene Overruns(CShotContext&)
{
    QElapsedTimer clock;
    clock.start();
    while (!g_overrunTold && clock.elapsed() < 60000)
        CShotContext::Settle(50);
    return {};
}

QString Listed(const std::vector<SSceneFailure>& failures)
{
    QStringList lines;
    for (const SSceneFailure& failure : failures)
        lines << QString::fromStdString(failure.scene) + ": " + failure.what;
    return lines.join('\n');
}

}  // namespace

class ScreenshotScenesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString message;
        QVERIFY2(m_window.FormCreate(&message), qPrintable(message));
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        m_context.SetOutputFolder(m_output.path());
    }

    // A modal message the scene did not ask for is taken down (a question
    // answered Cancel) and named with its scene, whose picture is still
    // taken; a box a scene shows on purpose stays.
    void modalMessagesAreTakenDownAndNamed()
    {
        const std::vector<SShot> shots = {{"shows", ShowsABox}, {"tells", Tells}, {"asks", Asks}};
        QStringList taken;
        bool shownBoxVisible = false;
        CSceneWatch watch;
        const std::vector<SSceneFailure> failures =
            RunScenes(m_context, shots, watch, [&](const SShot& shot, QWidget& window) {
                taken << shot.name;
                if (&window == g_shownBox.data())
                    shownBoxVisible = window.isVisible();
                return true;
            });
        QCOMPARE(taken, QStringList({"shows", "tells", "asks"}));
        QVERIFY(shownBoxVisible);
        QCOMPARE(Listed(failures),
                 QString("tells: a message it does not show on purpose, taken down: Warning: The file opened with "
                         "a warning.\n"
                         "asks: a message it does not show on purpose, taken down: Question: Run it?"));
        QVERIFY(!g_answer);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A scene that does not end within the limit is named, while it goes on.
    void sceneOverTheLimitIsNamed()
    {
        CSceneWatch watch(std::chrono::milliseconds(500), [](const std::string& scene) {
            std::lock_guard lock(g_overrunMutex);
            g_overrun = scene;
            g_overrunTold = true;
        });
        RunScenes(m_context, {{"overruns", Overruns}}, watch, [](const SShot&, QWidget&) { return true; });
        std::lock_guard lock(g_overrunMutex);
        QCOMPARE(g_overrun, std::string("overruns"));
    }

    // Every scene of the screenshot program ends, none of them held by a
    // message it does not show, and each window is on the screen for its
    // picture (not taken here). A scene that hangs ends the test, named.
    void everySceneOfTheListEnds()
    {
        QStringList hidden;
        CSceneWatch watch;
        const std::vector<SSceneFailure> failures =
            RunScenes(m_context, ShotList(), watch, [&hidden](const SShot& shot, QWidget& window) {
                if (!window.isVisible())
                    hidden << shot.name;
                return true;
            });
        QVERIFY2(failures.empty(), qPrintable(Listed(failures)));
        QVERIFY2(hidden.isEmpty(), qPrintable("not shown: " + hidden.join(", ")));
    }

private:
    CWorkingFolder m_folder;
    QTemporaryDir m_output;
    TFMain m_window;
    CShotContext m_context{m_window, m_folder};
};

QTEST_MAIN(ScreenshotScenesTest)
#include "tst_ScreenshotScenes.moc"
