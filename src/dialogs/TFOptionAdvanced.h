#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionAdvancedHandle.h"
#include "options/SOptionAdvanced.h"

class QCheckBox;
class QLineEdit;

// The advanced X-ray options: film and energy-window counts and the four
// adjustment factors. A field that does not convert shows no message: the
// focus goes to it. Counts below 1 are refused with a message naming them.
// ThrowWarning has no visible control and passes through unchanged.
class TFOptionAdvanced : public TOptionRecordDialog<COptionAdvancedHandle, SOptionAdvanced>
{
    Q_OBJECT

public:
    TFOptionAdvanced(SOptionAdvanced* option, std::string applicationFolder, bool wizard, Status* status,
                     QWidget* parent = nullptr);

protected:
    bool ReadControls() override;
    void WriteControls() override;
    SField FieldOfKey(std::string_view key) const override;
    // The depth bins a run point lays out; the energy windows, lowered to the
    // channels of the run's energies, are checked where those are known.
    SOutsideRunBounds FindOutsideRunBounds(const SOptionAdvanced& record) const override;

private:
    QLineEdit* m_nbFilm;
    QLineEdit* m_nbWindow;
    QCheckBox* m_throwWarning;
    QLineEdit* m_factorB;
    QLineEdit* m_factorK;
    QLineEdit* m_factorL;
    QLineEdit* m_factorM;
};
