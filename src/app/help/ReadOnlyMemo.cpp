/*
 * Builds a read-only plain text area that takes no focus, with its base colour taken from the
 * button colour and optionally no frame.
 */
#include "app/help/ReadOnlyMemo.h"

#include <QPalette>
#include <QPlainTextEdit>

QPlainTextEdit* NewReadOnlyMemo(QWidget* parent, bool border)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    if (!border)
        memo->setFrameShape(QFrame::NoFrame);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    memo->setPalette(palette);
    return memo;
}
