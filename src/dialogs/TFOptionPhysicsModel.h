#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/SOptionPhysicsModel.h"

#include <cstdint>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// The physics models: elastic cross sections, mass absorption coefficients,
// ionisation potential, direction cosines, energy loss, the random-number
// generator with its seed, and the minimum electron energy (keV on the
// screen, eV in the record). Each group's item stands for one record code; a
// code no item stands for shows no selection and passes through unchanged.
class TFOptionPhysicsModel : public TOptionRecordDialog<COptionPhysicsModelHandle, SOptionPhysicsModel>
{
    Q_OBJECT

public:
    TFOptionPhysicsModel(SOptionPhysicsModel* option, std::string applicationFolder, bool wizard, Status* status,
                         QWidget* parent = nullptr);

protected:
    bool ReadControls() override;
    void WriteControls() override;
    SField FieldOfKey(std::string_view key) const override;

private:
    // One radio group and the record code of each of its items.
    struct SCodeGroup {
        QButtonGroup* buttons;
        std::vector<std::int8_t> codes;
        std::int8_t (COptionPhysicsModelHandle::*get)() const;
        void (COptionPhysicsModelHandle::*set)(std::int8_t);
    };

    void UpdateIdumEnabled();

    std::vector<SCodeGroup> m_groups;
    QCheckBox* m_idumFixed;
    QLineEdit* m_idum;
    QLineEdit* m_minimumEnergy;
};
