#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// How the windows tell the user something that needs an answer of OK: every
// message box of the program goes through one of these, so a test can record
// the messages instead of showing them and a batch can send them elsewhere.
class CMessageBox
{
public:
    enum class Icon { None, Error, Exclamation, Information };

    virtual ~CMessageBox() = default;

    // Shows text under caption and returns when the user has closed it.
    virtual void Show(const QString& text, const QString& caption, Icon icon) = 0;

    // Asks whether to go on: text under caption with the exclamation icon, a
    // button captioned goOn and Cancel. True when the user chose goOn. A box
    // that cannot ask (a recorder) shows the text and goes on.
    virtual bool Ask(const QString& text, const QString& caption, const QString& goOn)
    {
        static_cast<void>(goOn);
        Show(text, caption, Icon::Exclamation);
        return true;
    }

    // Asks whether to go on after a list of points, however long: the
    // points (a paragraph each), then question, under caption with the
    // exclamation icon, a button captioned goOn and Cancel. True when the
    // user chose goOn. This box asks it as one text: the points a line each,
    // an empty line and the question.
    virtual bool AskAfterList(const QStringList& points, const QString& question, const QString& caption,
                              const QString& goOn)
    {
        return Ask(points.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + question, caption, goOn);
    }
};

// The modal application message box, over the active window.
class CModalMessageBox : public CMessageBox
{
public:
    void Show(const QString& text, const QString& caption, Icon icon) override;
    bool Ask(const QString& text, const QString& caption, const QString& goOn) override;
    // The points in a list that scrolls once the box would not fit the
    // screen (CListQuestionBox).
    bool AskAfterList(const QStringList& points, const QString& question, const QString& caption,
                      const QString& goOn) override;
};
