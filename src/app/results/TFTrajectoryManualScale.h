#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

// The Manual Scale dialog: the horizontal and vertical dimensions of a
// trajectory picture in nm, optionally tied to each other: the picture is
// square, so with the aspect ratio kept both are equal. The caller's three variables receive the values
// only through OK, and only when both edits hold numbers; Cancel, the window
// frame and a text that is not a number store nothing. Escape does nothing;
// Return presses OK. The caller redraws whatever the result.
class TFTrajectoryManualScale : public QDialog
{
    Q_OBJECT

public:
    TFTrajectoryManualScale(QWidget* parent, double* horizontal_nm, double* vertical_nm, bool* keepAspectRatio);

    // With the lock ticked, gives the other edit the number of the one just
    // left. A text that is not a number leaves the other edit as it is.
    void KeepAspectRatio(bool fromHorizontal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Ok();
    void EditAction(void (*action)(QLineEdit*));

    QLineEdit* m_edHorDim;
    QLineEdit* m_edVerDim;
    QCheckBox* m_chckbxRatio;
    QPushButton* m_bttnOK;
    QPushButton* m_bttnCancel;
    QMenu* m_popupMenu;
    double* m_horizontal_nm;
    double* m_vertical_nm;
    bool* m_keepAspectRatio;
};
