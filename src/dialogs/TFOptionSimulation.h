#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionSimulationHandle.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

class CFieldErrors;
class QCheckBox;
class QLabel;
class QLineEdit;

// The simulation options: incident energy, beam position in X and Y (each
// one value or a series), electron count, beam diameter and current, specimen
// orientation, X-ray switches and detector direction. Energies in keV and
// angles in degrees on the screen. The first wizard page: Finish is disabled
// there. Ok is not the default button: Enter moves along the tab order.
class TFOptionSimulation : public TOptionRecordDialog<COptionSimulationHandle, SOptionSimulation>
{
    Q_OBJECT

public:
    // detector, when given, is the configuration's detector record, whose
    // channel width bounds the energies (default channels without it).
    TFOptionSimulation(SOptionSimulation* option, std::string applicationFolder, bool wizard, Status* status,
                       QWidget* parent = nullptr, const SOptionXRayDetector* detector = nullptr);

protected:
    bool ReadControls() override;
    void WriteControls() override;
    SField FieldOfKey(std::string_view key) const override;
    SOutsideRunBounds FindOutsideRunBounds(const SOptionSimulation& record) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One series (energy, X or Y): its box, edits and labels.
    struct SSeries {
        QCheckBox* multiple;
        QLineEdit* start;
        QLineEdit* end;
        QLineEdit* step;
        QLabel* endLabel;
        QLabel* stepLabel;
    };

    void UpdateControls();
    // Theta := 90 - TOA (fromTOA) or TOA := 90 - theta; false when the source
    // text does not convert (nothing changes then).
    bool UpdateCoupledAngle(bool fromTOA);
    SSeries BuildSeries(QWidget* parent, int index);
    void BuildBeam(QWidget* options);
    void BuildOrientation(QWidget* options);
    void BuildXRay(QWidget* options);
    // Enter in the edit moves the focus on along the tab order.
    static std::function<void()> MoveOn(QLineEdit*& edit);
    // Energy, X and Y (index 0 to 2), in the order of their boxes.
    std::array<SSeries*, 3> Series();
    void ReadSeries(CFieldErrors& errors, int index);
    // The five angles, shown in degrees (AngleText), and whether the text of
    // one is still the one shown: then Ok keeps the angle the record holds,
    // which the degrees shown may give back only to the last digit.
    void ShowAngles();
    bool ShownUnchanged(const QLineEdit* edit) const;

    const SOptionXRayDetector* m_detector;
    SSeries m_energy;
    SSeries m_posX;
    SSeries m_posY;
    QLineEdit* m_nbElectron;
    QLineEdit* m_beamDiameter;
    QLineEdit* m_beamCurrent;
    QLineEdit* m_beamTheta;
    QLineEdit* m_beamPhi;
    QCheckBox* m_xrayCompute;
    QCheckBox* m_xrayCharacteristic;
    QCheckBox* m_xrayBackground;
    QLineEdit* m_toa;
    QLineEdit* m_thetaDetector;
    QLineEdit* m_phiDetector;
    std::vector<std::pair<const QLineEdit*, QString>> m_shownAngles;
};
