/*
 * Edits the advanced X-ray record through the TOptionRecordDialog base. The constructor lays out
 * two count edits with spinners, four factor edits and a hidden warning check box. WriteControls
 * fills them from m_handle, and ReadControls rebuilds the handle from its default and reads the
 * fields back in a fixed order, stopping at the first field that fails to convert. FieldOfKey maps
 * record keys to an edit and its caption, which lets the base point at an offending field.
 * FindOutsideRunBounds checks the record against the X-ray layout bounds using a simulation whose
 * start energy is zero.
 */
#include "dialogs/TFOptionAdvanced.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CFieldErrors.h"
#include "dialogs/CLocaleNumber.h"
#include "dialogs/CUpDown.h"
#include "forms/CGenFunctionForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

TFOptionAdvanced::TFOptionAdvanced(SOptionAdvanced* option, std::string applicationFolder, bool wizard,
                                   Status* status, QWidget* parent)
    : TOptionRecordDialog("Advanced Option", option, std::move(applicationFolder), wizard, status, parent)
{
    using C = CDialogControls;
    auto* counts = C::Group(this, "grpbxXRayOption", "X-Ray Option", {10, 10, 353, 80});
    C::Label(counts, "labNbFilm", "Nb Film:", {10, 22, 90, 20});
    m_nbFilm = C::Edit(counts, "edNbFilm", {110, 22, 80, 20}, CDialogControls::NumberKeys);
    // Each CUpDown is tied to the edit just before it and keeps it within 1 to 32000.
    new CUpDown(counts, "updwnNbFilm", m_nbFilm, 1, 32000, 10, 100);
    C::Label(counts, "labNbWindow", "Nb Window:", {10, 50, 90, 20});
    m_nbWindow = C::Edit(counts, "edNbWindow", {110, 50, 80, 20}, CDialogControls::NumberKeys);
    new CUpDown(counts, "updwnNbWindow", m_nbWindow, 1, 32000, 10, 50);

    auto* warnings = C::Group(this, "grpbxWarnings", "Warnings", {220, 20, 130, 50});
    m_throwWarning = C::Check(warnings, "cckbxThrowWarning", "ThrowWarning", {10, 20, 110, 20});
    // The group is still built so that m_throwWarning exists for WriteControls and ReadControls.
    // Because it is hidden, the user cannot change it, and the value written in is the value read
    // back.
    warnings->setVisible(false);

    auto* factors = C::Group(this, "grpbxFactors", "X-ray Adjustment Factors", {10, 100, 353, 145});
    // Table of the four factor rows. target points at the member that receives each created edit,
    // so one loop fills m_factorB through m_factorM.
    const struct {
        const char* label;
        const char* edit;
        const char* caption;
        QLineEdit** target;
    } rows[] = {{"LabelFB", "edFB", "Factor B:", &m_factorB},
                {"LabelFK", "edFK", "Factor K:", &m_factorK},
                {"LabelFL", "edFL", "Factor L:", &m_factorL},
                {"LabelFM", "edFM", "Factor M:", &m_factorM}};
    // Rows start at y 24 and step by 29 (24, 53, 82, 111), so the last edit ends at 131 inside the
    // 145-high group.
    int top = 24;
    for (const auto& row : rows) {
        C::Label(factors, row.label, row.caption, {10, top, 90, 20});
        *row.target = C::Edit(factors, row.edit, {110, top, 80, 20}, nullptr);
        top += 29;
    }
    // None of the six edits offers a context menu.
    for (QLineEdit* edit : {m_nbFilm, m_nbWindow, m_factorB, m_factorK, m_factorL, m_factorM})
        edit->setContextMenuPolicy(Qt::NoContextMenu);

    // Client size and button panel position for the base frame; the wizard widening is 85, as in
    // the physics model dialog.
    SetUpFrame({.clientSize = {373, 308}, .panelPosition = {10, 253}, .wizardWidening = 85});
}

bool TFOptionAdvanced::ReadControls()
{
    COptionAdvancedHandle& h = m_handle;
    // Starting from the default means a field left unread by an early return keeps its default,
    // not an earlier value.
    h.ResetToDefault();
    h.SetThrowWarning(m_throwWarning->isChecked());
    // What a configuration file may hold is checked once they are read.
    CFieldErrors errors("Conversion Error");
    // readCount wraps CFieldErrors::ReadInt32 with a message that names the field; a false result
    // ends ReadControls.
    auto readCount = [&errors](QLineEdit* edit, const char* field, std::int32_t& count) {
        return errors.ReadInt32(edit, count, QString("Error in the field ") + field + "\nTry a numerical value.");
    };
    std::int32_t films = 0;
    std::int32_t windows = 0;
    // Nb Film is stored before Nb Window is tried, so a bad Nb Window returns false with the film
    // count already in the handle.
    if (!readCount(m_nbFilm, "Nb Film", films))
        return false;
    h.SetNbFilm(films);
    if (!readCount(m_nbWindow, "Nb Window", windows))
        return false;
    h.SetNbWindow(windows);
    // Each factor row pairs its edit with a pointer to the handle's setter, which is called
    // through .* on h once the value converts.
    const struct {
        QLineEdit* edit;
        const char* field;
        void (COptionAdvancedHandle::*set)(double);
    } factors[] = {{m_factorB, "Factor B", &COptionAdvancedHandle::SetFactorB},
                   {m_factorK, "Factor K", &COptionAdvancedHandle::SetFactorK},
                   {m_factorL, "Factor L", &COptionAdvancedHandle::SetFactorL},
                   {m_factorM, "Factor M", &COptionAdvancedHandle::SetFactorM}};
    for (const auto& factor : factors) {
        double value = 0.0;
        if (!errors.ReadReal(factor.edit, value,
                             QString("Error in the field ") + factor.field + "\nTry a numerical value."))
            return false;
        (h.*factor.set)(value);
    }
    return true;
}

// The keys are the record's field names; FieldIn returns the matching edit and caption.
// ThrowWarning has no entry because it has no visible control.
TFOptionAdvanced::SField TFOptionAdvanced::FieldOfKey(std::string_view key) const
{
    // clang-format off
    const std::pair<const char*, SField> fields[] = {
        {"NbFilm", {m_nbFilm, "Nb Film"}},     {"NbWindow", {m_nbWindow, "Nb Window"}},
        {"FactorB", {m_factorB, "Factor B"}}, {"FactorK", {m_factorK, "Factor K"}},
        {"FactorL", {m_factorL, "Factor L"}}, {"FactorM", {m_factorM, "Factor M"}},
    };
    // clang-format on
    return FieldIn(fields, key);
}

// Counts go out as locale integers and factors as locale reals, the same conventions ReadControls
// reads them back with.
void TFOptionAdvanced::WriteControls()
{
    const COptionAdvancedHandle& h = m_handle;
    m_throwWarning->setChecked(h.GetThrowWarning());
    m_nbFilm->setText(CLocaleNumber::FromInt(h.GetNbFilm()));
    m_nbWindow->setText(CLocaleNumber::FromInt(h.GetNbWindow()));
    m_factorB->setText(CLocaleNumber::FromReal(h.GetFactorB()));
    m_factorK->setText(CLocaleNumber::FromReal(h.GetFactorK()));
    m_factorL->setText(CLocaleNumber::FromReal(h.GetFactorL()));
    m_factorM->setText(CLocaleNumber::FromReal(h.GetFactorM()));
}

SOutsideRunBounds TFOptionAdvanced::FindOutsideRunBounds(const SOptionAdvanced& record) const
{
    // A series without energy lays out no channel: no window is counted.
    SOptionSimulation noEnergy;
    // With StartEnergy at 0 no channel is laid out, so only the record's depth bins are checked,
    // against a default-constructed detector.
    noEnergy.StartEnergy = 0.0;
    return FindXRayLayoutOutsideRunBounds(noEnergy, SOptionXRayDetector(), record);
}
