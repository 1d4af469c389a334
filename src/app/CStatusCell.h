#pragma once

#include <QLabel>
#include <QString>

// A text cell of a status row: a label that draws its whole text where it
// fits and, in a cell too narrow for it, as much of its start as fits
// followed by "…", never past its own frame. text() stays the whole text.
class CStatusCell : public QLabel
{
    Q_OBJECT

public:
    explicit CStatusCell(const QString& text, QWidget* parent = nullptr);

    // The text as the cell draws it at its present width.
    QString ShownText() const;
    // The pixels the text does not get: the frame on both sides, the indent
    // and 2 pixels.
    int Room() const { return 2 * frameWidth() + indent() + 2; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
