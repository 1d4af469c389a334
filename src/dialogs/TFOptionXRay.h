#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionXRayDetectorHandle.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The X-ray detector: distance, acquisition time, channel width with the
// channel count it gives at the incident energy, window, crystal, contaminant
// layers and solid angle (computed from distance and crystal radius unless the
// user gives it). The channel count reads the incident energy of the
// simulation record anew at each computation, so a wizard page shows the
// energy the page before it has just stored.
class TFOptionXRay : public TOptionRecordDialog<COptionXRayDetectorHandle, SOptionXRayDetector>
{
    Q_OBJECT

public:
    TFOptionXRay(SOptionXRayDetector* option, const SOptionSimulation* simulation, std::string applicationFolder,
                 bool wizard, Status* status, QWidget* parent = nullptr);

    // Channels of the selected width up to energy_eV: 0.2, 0.1, 0.05, 0.025
    // per eV for items 0 to 3, 0.1 when no item is selected.
    static std::int64_t ChannelCount(double energy_eV, int item);

protected:
    bool ReadControls() override;
    void WriteControls() override;
    SField FieldOfKey(std::string_view key) const override;
    // The simulation's energy series against the spectrum of the chosen
    // channel width, named by the width.
    SOutsideRunBounds FindOutsideRunBounds(const SOptionXRayDetector& record) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow(QWidget* box);
    void BuildCrystal(QWidget* box);
    int SelectedChannelItem() const;
    void ShowChannelCount();
    double ComputedSolidAngle() const;
    void UpdateWindowEnabled();
    void UserDefineToggled(bool checked);
    // Leaving distance or radius, or unchecking User Define: read the fields
    // and show the solid angle they give. Runs once at a time: its own
    // message box may move the focus again.
    void RecomputeSolidAngle();

    const SOptionSimulation* m_simulation;
    bool m_recomputing = false;
    QLineEdit* m_distance;
    QLineEdit* m_time;
    QLineEdit* m_nbChannel;
    QComboBox* m_eVChannel;
    QRadioButton* m_beWindow;
    QRadioButton* m_noneWindow;
    QRadioButton* m_userWindow;
    QLabel* m_windowThicknessLabel;
    QLineEdit* m_windowThickness;
    QRadioButton* m_geCrystal;
    QRadioButton* m_siCrystal;
    QLineEdit* m_crystalThickness;
    QLineEdit* m_crystalRadius;
    QLineEdit* m_carbon;
    QLineEdit* m_deadLayer;
    QLineEdit* m_gold;
    QCheckBox* m_userDefine;
    QLineEdit* m_solidAngle;
};
