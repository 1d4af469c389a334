#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

// The Manual Scale dialog: the horizontal and vertical dimensions of a
// trajectory picture in nm, optionally tied by the ratio of the plane (2 for
// X-Z and Y-Z, 1 for X-Y). The caller's three variables receive the values
// only through OK, and only when both edits hold numbers; Cancel, the window
// frame and a text that is not a number store nothing. Escape does nothing;
// Return presses OK. The caller redraws whatever the result.
class TFTrajectoryManualScale : public QDialog
{
    Q_OBJECT

public:
    // planeSelectorIndex: the main window's plane selector, 2 for "X-Y Plane".
    TFTrajectoryManualScale(QWidget* parent, double* horizontal_nm, double* vertical_nm, bool* keepAspectRatio,
                            int planeSelectorIndex);

    // With the lock ticked, rewrites the other edit from the one just left:
    // vertical = horizontal / ratio, or horizontal = vertical x ratio. A text
    // that is not a number leaves the other edit as it is.
    void KeepAspectRatio(bool fromHorizontal);

    double Ratio() const { return m_ratio; }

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
    double m_ratio;
};
