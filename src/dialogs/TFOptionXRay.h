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
// channel count it gives, window, crystal, contaminant layers and solid angle
// (computed from distance and crystal radius unless the user gives it). The
// channel count is the run's: at the incident energy, or, for a series of
// energies, from its lowest energy to its highest ("500–3000"); the
// record stores the highest (StoredChannelCount). It reads the energies of
// the simulation record anew at each computation, so a wizard page shows
// the energies the page before it has just stored.
class TFOptionXRay : public TOptionRecordDialog<COptionXRayDetectorHandle, SOptionXRayDetector>
{
    Q_OBJECT

public:
    TFOptionXRay(SOptionXRayDetector* option, const SOptionSimulation* simulation, std::string applicationFolder,
                 bool wizard, Status* status, QWidget* parent = nullptr);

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
    // The channel width code of the selected item: item k is code k + 1; no
    // item, the run's default (10 eV).
    std::int8_t SelectedChannelCode() const;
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
