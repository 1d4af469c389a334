#pragma once

#include "app/results/CResultWindow.h"
#include "app/results/CTrajectoryPicture.h"

#include <memory>

class CTrajectoryImageView;
class QLabel;
struct SResultInteractionVolume;

// The kept trajectories of one run point drawn in the X-Z, Y-Z or X-Y plane
// (see CTrajectoryPicture), with the scale bar on the shown copy, a status bar
// of four panels (work status, plane, horizontal and vertical read-out) and
// the coordinates under the mouse. Opens in X-Z with the aspect lock on.
//
// Shown, it asks for the main window's trajectory tool panel and Trajectory
// menu (Shown); closed, it asks to hide the panel (Closed; the menu stays).
// The result handle that opened it passes both on to the main window, and
// enables the controls when it is activated (by the Tag). The main window's
// plane, Auto Scale and Set Scale commands act on it through SetPlane,
// UpdateDisplay, AutoScale and SetScale. The record must outlive the window.
class TFMDITrajectory : public CResultWindow
{
    Q_OBJECT

public:
    // beam_nm: the run point's beam position, which the picture is laid out
    // around.
    TFMDITrajectory(QWidget* parent, const SNodeData* node, const SResultInteractionVolume* trajectories,
                    const QString& caption, QPointF beam_nm = QPointF());
    ~TFMDITrajectory() override;

    void UpdateDisplay();
    void AutoScale();
    void SetScale(double horizontal_nm, double vertical_nm, bool keepAspectRatio);
    void SetPlane(std::uint8_t plane) { m_picture->SetPlane(plane); }
    std::uint8_t GetPlane() const { return m_picture->GetPlane(); }

    double Horizontal_nm() const { return m_picture->Horizontal_nm(); }
    double Vertical_nm() const { return m_picture->Vertical_nm(); }
    bool KeepAspectRatio() const { return m_picture->KeepAspectRatio(); }

    // Background and trajectories, 8 bits per pixel.
    const QImage& Bitmap() const { return m_picture->Bitmap(); }
    // The shown picture: the bitmap with the scale bar.
    const QImage& ShownPicture() const;
    // The same in the bitmap's 8 bits and 256 colours.
    QImage ShownBitmap() const;
    CTrajectoryImageView* ImageView() const { return m_imgDisplay; }
    QLabel* StatusPanel(int index) const { return m_panels[index]; }

signals:
    void Shown();
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowPicture();
    void MouseMove(const QPoint& position, int side);

    CTrajectoryImageView* m_imgDisplay;
    QLabel* m_panels[4];
    std::unique_ptr<CTrajectoryPicture> m_picture;
};
