/*
 * Builds a result window that shows the trajectory picture in an image view above a four-panel
 * status bar, and forwards the plane, scale and redraw commands to the picture. After each command
 * it puts the picture's shown copy into the view again. The picture writes status texts back into
 * the panels through a callback. Mouse moves become horizontal and vertical read-outs in panels 2
 * and 3. Show and close events are passed on as the Shown and Closed signals.
 */
#include "app/results/TFMDITrajectory.h"

#include "app/results/CTrajectoryImageView.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

TFMDITrajectory::TFMDITrajectory(QWidget* parent, const SNodeData* node,
                                 const SResultInteractionVolume* trajectories, const QString& caption,
                                 QPointF beam_nm)
    : CResultWindow(TagTrajectory, QStringLiteral("Electron Trajectories ") + caption, node, parent)
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_imgDisplay = new CTrajectoryImageView;
    layout->addWidget(m_imgDisplay, 1);
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    // Each panel gets at least its nominal width, widened when its widest text plus 10 pixels
    // needs more.
    const int widths[] = {200, 100, 100, 100};
    const char* texts[] = {"Compute Trajectory", "X-Z plan", "X (nm)", "Z (nm)"};
    // The longest texts, so that a read-out of a wide picture shows whole.
    const char* widest[] = {"Compute Trajectory", "X-Z plane", "X (nm) -00000.000", "Z (nm) -00000.000"};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(QString::fromLatin1(texts[i]));
        const int needed = m_panels[i]->fontMetrics().horizontalAdvance(QString::fromLatin1(widest[i])) + 10;
        m_panels[i]->setFixedWidth(std::max(widths[i], needed));
        status->addWidget(m_panels[i]);
    }
    layout->addWidget(status);
    setWidget(body);
    resize(598, 553);

    // The callback writes into m_panels by index, so the panels are made above before the picture
    // exists; ShowPicture then needs both the view and the picture.
    m_picture = std::make_unique<CTrajectoryPicture>(
        trajectories, [this](int panel, const QString& text) { m_panels[panel]->setText(text); }, beam_nm);
    ShowPicture();
    connect(m_imgDisplay, &CTrajectoryImageView::MouseMoved, this, &TFMDITrajectory::MouseMove);
}

TFMDITrajectory::~TFMDITrajectory() = default;

void TFMDITrajectory::ShowPicture() { m_imgDisplay->SetPicture(m_picture->ShownPicture()); }

const QImage& TFMDITrajectory::ShownPicture() const { return m_imgDisplay->Picture(); }

QImage TFMDITrajectory::ShownBitmap() const
{
    // Every colour drawn is one of the palette's, so nothing is dithered.
    return ShownPicture().convertToFormat(QImage::Format_Indexed8, Bitmap().colorTable(), Qt::ThresholdDither);
}

void TFMDITrajectory::UpdateDisplay()
{
    m_picture->UpdateDisplay();
    ShowPicture();
}

void TFMDITrajectory::AutoScale()
{
    m_picture->AutoScale();
    ShowPicture();
}

void TFMDITrajectory::SetScale(double horizontal_nm, double vertical_nm, bool keepAspectRatio)
{
    m_picture->SetScale(horizontal_nm, vertical_nm, keepAspectRatio);
    ShowPicture();
}

// The side reported by the view goes to the picture unchanged; panels 0 and 1 are left to the
// picture's callback.
void TFMDITrajectory::MouseMove(const QPoint& position, int side)
{
    const CTrajectoryPicture::ReadOut out = m_picture->MouseReadOut(position.x(), position.y(), side);
    m_panels[2]->setText(out.horizontal);
    m_panels[3]->setText(out.vertical);
}

void TFMDITrajectory::showEvent(QShowEvent* event)
{
    CResultWindow::showEvent(event);
    emit Shown();
}

void TFMDITrajectory::closeEvent(QCloseEvent* event)
{
    // Closed is emitted before the base close handling runs.
    emit Closed();
    CResultWindow::closeEvent(event);
}
