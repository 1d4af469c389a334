// korvalis_screenshots DIR: starts the program's main window on the display
// (a virtual one, see scripts/screenshots.sh), sets up every scene of the
// list, cuts each window's frame out of the screen and writes DIR/<name>.png,
// and DIR/index.txt with one line per picture: its file, size and title.
// Exit status 1, each named on standard error, when a scene opened a message
// it does not show on purpose (taken down, CSceneWatch) or its picture could
// not be written; a scene that does not end within CSceneWatch::Limit ends
// the program with the status 1, named.
//
// korvalis_screenshots --check DIR: exit status 1 when a picture of the list
// is missing or blank (too few colours to show anything).

#include "AppTestSupport.h"
#include "CSceneWatch.h"
#include "CShotContext.h"
#include "RunScenes.h"
#include "ShotList.h"
#include "app/CGuardedApplication.h"
#include "app/TFMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QWindow>

#include <cstring>
#include <iostream>

namespace {

// A picture shows something when it holds more than a handful of colours:
// text alone brings dozens.
bool IsBlank(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() > 16)
                return false;
        }
    }
    return true;
}

int Check(const QDir& folder)
{
    int failures = 0;
    for (const SShot& shot : ShotList()) {
        const QString file = folder.filePath(QString::fromLatin1(shot.name) + ".png");
        QImage image(file);
        const char* problem = image.isNull()                                         ? "missing"
                              : IsBlank(image.convertToFormat(QImage::Format_RGB32)) ? "blank"
                                                                                     : nullptr;
        if (problem != nullptr) {
            std::cerr << file.toStdString() << ": " << problem << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// The window manager's frame around a window, once it has put one there:
// larger than the window and holding it. Asked of the window on the
// display, which reads the frame anew after each change; the widget keeps
// what it read first, and the manager makes a frame at 1x1 before it sizes
// it. A window that never gets a frame is taken alone.
QRect Frame(QWidget& widget)
{
    const QWindow& window = *widget.windowHandle();
    const auto framed = [&window] {
        return window.frameGeometry() != window.geometry() && window.frameGeometry().contains(window.geometry());
    };
    QElapsedTimer clock;
    clock.start();
    while (!framed() && clock.elapsed() < 2000)
        QTest::qWait(50);
    return framed() ? window.frameGeometry() : window.geometry();
}

// The window manager may still be starting: shows the window again until
// it is on the screen.
bool ShowOnTheDisplay(TFMain& window)
{
    bool exposed = false;
    for (int attempt = 0; attempt < 5 && !exposed; ++attempt) {
        window.hide();
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window, 2000);
    }
    if (!exposed)
        std::cerr << "The window never appeared on the display.\n";
    return exposed;
}

// A window with its frame as the screen shows it; a window inside the main
// window's frame of result windows is drawn whole, also where that frame
// cuts it off.
QPixmap Picture(QWidget& widget)
{
    if (!widget.isWindow())
        return widget.grab();
    const QRect frame = Frame(widget);
    return widget.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

// The picture once the window has been drawn: on a busy machine a window
// may reach the display some seconds after it was shown, so a blank picture
// is taken again for up to ten seconds.
QPixmap DrawnPicture(QWidget& widget)
{
    QPixmap picture = Picture(widget);
    for (int attempt = 0; attempt < 50 && IsBlank(picture.toImage().convertToFormat(QImage::Format_RGB32));
         ++attempt) {
        CShotContext::Settle(200);
        picture = Picture(widget);
    }
    return picture;
}

// Writes the picture of the scene's window and its line of the index;
// false when the picture cannot be written.
bool SavePicture(const SShot& shot, QWidget& widget, const QDir& folder, QTextStream& lines)
{
    const QPixmap picture = DrawnPicture(widget);
    const QString file = QString::fromLatin1(shot.name) + ".png";
    if (picture.isNull() || !picture.save(folder.filePath(file))) {
        std::cerr << "Cannot write " << folder.filePath(file).toStdString() << "\n";
        return false;
    }
    lines << file << '\t' << picture.width() << 'x' << picture.height() << '\t' << widget.windowTitle() << '\n';
    lines.flush();
    return true;
}

// What went wrong, a line each, and the scenes it went wrong in.
void Tell(const std::vector<SSceneFailure>& failures)
{
    QStringList failed;
    for (const SSceneFailure& failure : failures) {
        std::cerr << "Scene " << failure.scene << ": " << failure.what.toStdString() << "\n";
        if (!failed.contains(QString::fromStdString(failure.scene)))
            failed << QString::fromStdString(failure.scene);
    }
    if (!failed.isEmpty())
        std::cerr << "Scenes that failed: " << failed.join(", ").toStdString() << "\n";
}

int Take(const QDir& folder)
{
    int argc = 1;
    char name[] = "korvalis_screenshots";
    char* argv[] = {name, nullptr};
    CGuardedApplication application(argc, argv);
    application.SetBoxesAllowed(false);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    CWorkingFolder working;
    TFMain window;
    QString failure;
    if (!window.FormCreate(&failure)) {
        std::cerr << "The window cannot start: " << failure.toStdString() << "\n";
        return 1;
    }
    if (!ShowOnTheDisplay(window))
        return 1;
    CShotContext context(window, working);
    context.SetOutputFolder(folder.absolutePath());
    CShotContext::Settle(300);

    QFile index(folder.filePath("index.txt"));
    if (!index.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::cerr << "Cannot write " << index.fileName().toStdString() << "\n";
        return 1;
    }
    QTextStream lines(&index);
    CSceneWatch watch;
    const std::vector<SSceneFailure> failures =
        RunScenes(context, ShotList(), watch, [&folder, &lines](const SShot& shot, QWidget& widget) {
            return SavePicture(shot, widget, folder, lines);
        });
    Tell(failures);
    window.close();
    return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::cerr << "usage: korvalis_screenshots DIR\n       korvalis_screenshots --check DIR\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    if (!folder.exists()) {
        std::cerr << "No folder " << argv[argc - 1] << "\n";
        return 2;
    }
    return check ? Check(folder) : Take(folder);
}
