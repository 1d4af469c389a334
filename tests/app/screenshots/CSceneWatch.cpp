/*
 * A 100 ms Qt timer on the window's thread takes down any modal window that is up and records its
 * title and text. A CPollThread checks every 100 ms whether the scene has outlasted the limit;
 * once it has, it hands the scene to overrun. Begin clears the record and starts both. End stops
 * both and returns the record, so each scene's list holds only its own windows.
 */
#include "CSceneWatch.h"

#include "platform/CPollThread.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <cstdlib>
#include <iostream>

namespace {

// What a window says: a message box's text, or the labels and text areas
// of any other window, in order.
QString ShownText(const QWidget& window)
{
    // A message box's detail text, where it has one, follows its main text after a space.
    if (const auto* box = qobject_cast<const QMessageBox*>(&window))
        return box->informativeText().isEmpty() ? box->text() : box->text() + ' ' + box->informativeText();
    QStringList texts;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        // findChildren goes through every descendant, not only direct children; empty labels add
        // nothing.
        if (const auto* label = qobject_cast<const QLabel*>(child); label != nullptr && !label->text().isEmpty())
            texts << label->text();
        else if (const auto* area = qobject_cast<const QPlainTextEdit*>(child))
            texts << area->toPlainText();
    }
    return texts.join(' ');
}

void EndTheProcess(const std::string& scene, std::chrono::milliseconds limit)
{
    std::cerr << "Scene " << scene << ": it did not end within "
              << std::chrono::duration_cast<std::chrono::seconds>(limit).count()
              << " s; the scenes after it are not taken." << std::endl;
    // _Exit ends the process at once, running no destructors or atexit handlers, so a held scene
    // thread cannot stop it.
    std::_Exit(1);
}

}  // namespace

CSceneWatch::CSceneWatch(std::chrono::milliseconds limit, Overrun overrun)
    : m_limit(limit),
      m_overrun(overrun ? std::move(overrun) : [limit](const std::string& scene) { EndTheProcess(scene, limit); })
{
    m_look.setInterval(100);
    QObject::connect(&m_look, &QTimer::timeout, [this] { TakeDownModalWindow(); });
}

CSceneWatch::~CSceneWatch() = default;

void CSceneWatch::Begin(const std::string& scene)
{
    m_takenDown.clear();
    m_look.start();
    const auto start = std::chrono::steady_clock::now();
    // The lambda returns true while the scene is within its limit; once the limit has passed, it
    // calls overrun and returns false.
    m_deadline = std::make_unique<CPollThread>(std::chrono::milliseconds(100), [this, scene, start] {
        if (std::chrono::steady_clock::now() - start < m_limit)
            return true;
        m_overrun(scene);
        return false;
    });
}

QStringList CSceneWatch::End()
{
    m_deadline.reset();
    m_look.stop();
    return m_takenDown;
}

void CSceneWatch::TakeDownModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    m_takenDown << modal->windowTitle() + ": " + ShownText(*modal);
    // A dialog is rejected, as Escape would do, so its exec returns; any other modal widget is
    // closed.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}
