#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A question after a list of points that may run long (the warnings before
// a run): the exclamation icon, the points a paragraph each in a read-only
// text area, the question below it, and a button captioned goOn (the
// default) beside Cancel. The box never grows beyond the screen it opens on:
// the text area takes the height its points need as long as the box fits,
// and scrolls beyond that, so that the question and the buttons always stand
// on the screen. Escape and the window frame cancel.
class CListQuestionBox : public QDialog
{
    Q_OBJECT

public:
    CListQuestionBox(QWidget* parent, const QStringList& points, const QString& question, const QString& caption,
                     const QString& goOn);

    // Sizes the box for a screen area: as wide as a page of text (narrower
    // on a small screen), the points shown whole where the height allows.
    // Called with the available area of the screen the box opens on.
    void FitInto(const QRect& available);

    QPlainTextEdit* List() const { return m_list; }
    QPushButton* GoOnButton() const { return m_goOn; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    // The height the text area needs to show every point at a width.
    int ListHeight(int width) const;

    QLabel* m_icon;
    QPlainTextEdit* m_list;
    QLabel* m_question;
    QPushButton* m_goOn;
    QPushButton* m_cancel;
};
