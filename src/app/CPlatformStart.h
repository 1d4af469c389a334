#pragma once

#include <QString>
#include <QtGlobal>

#include <iosfwd>

// Qt's start of its platform: the application object and the first window
// shown, the one start of the platform a program makes. Where the platform
// chosen (ChooseHeadlessPlatform) does not start after all (its plug-in does
// not load, a library it needs is missing, or it ends the start with a fatal
// error of its own), Qt would abort the process. While an object lives, that
// fatal error is taken instead:
//  - a batch says why in one line and starts the program again, the same
//    arguments in the same working folder, on the offscreen platform (its
//    signals' actions and mask carry over, as across any exec);
//  - the window says why and that it needs a display, and the program ends
//    with the status 1.
// What Qt says about the plug-ins it could not load while the object lives is
// held to tell why, and not printed; its other messages pass on. Nothing here
// waits: Qt's start takes what it takes. One object at a time, on the main
// thread.
class CPlatformStart
{
public:
    // arguments: the program's own (main's argv), which a batch starts again.
    CPlatformStart(bool batch, char** arguments, std::ostream& errors);
    ~CPlatformStart();

    CPlatformStart(const CPlatformStart&) = delete;
    CPlatformStart& operator=(const CPlatformStart&) = delete;

    // The platform has started and shown a window: Qt's messages go where
    // they went before. Where Qt passed the platform chosen for a later one
    // of its list (a QT_QPA_PLATFORM of "xcb;offscreen" whose xcb plug-in
    // does not load), one line says which did not start and why.
    void Started();

private:
    void TellPlatformPassed() const;
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void Fail(const QString& fatalMessage);

    bool m_batch;
    char** m_arguments;
    std::ostream& m_errors;
    QtMessageHandler m_previous = nullptr;
    bool m_watching = false;
    QString m_pluginMessage;
};
