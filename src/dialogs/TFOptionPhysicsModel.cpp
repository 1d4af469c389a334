/*
 * Edits the physics model record through TOptionRecordDialog. The constructor builds radio groups
 * for each model choice, an Idum seed edit with its fixed check box, and a minimum electron energy
 * edit. Seven of the radio groups are listed in m_groups, each with the record codes its buttons
 * stand for and the handle's getter and setter. That lets ReadControls and WriteControls convert
 * between button index and code in one loop. The energy is shown in keV and stored multiplied by
 * 1000.
 */
#include "dialogs/TFOptionPhysicsModel.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CLocaleNumber.h"
#include "forms/CGenFunctionForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>

TFOptionPhysicsModel::TFOptionPhysicsModel(SOptionPhysicsModel* option, std::string applicationFolder, bool wizard,
                                           Status* status, QWidget* parent)
    : TOptionRecordDialog("Physics Model", option, std::move(applicationFolder), wizard, status, parent)
{
    using C = CDialogControls;
    using H = COptionPhysicsModelHandle;
    const QStringList crossSections = {"Mott Tabulated (Czyzewski, 1990)", "Rutherford Relativistic"};
    auto* crossSection = C::Group(this, "grpbxCrossSection", "Cross Section", {10, 10, 279, 223});
    auto* total = C::RadioGroup(crossSection, "rdgrpTotalCrossSection", "Total Cross Section", {10, 20, 260, 85},
                                crossSections);
    auto* partial = C::RadioGroup(crossSection, "rdgrpPartialCrossSection", "Partial Cross Section",
                                  {10, 110, 260, 99}, crossSections);
    auto* ionisation = C::RadioGroup(this, "rdgrpEffectiveSectionIonisation", "Effective Ionisation Cross Section",
                                     {304, 10, 225, 55}, {"Casnati (1982)"});
    // This group is not in m_groups, so it is never read or written; its one button is only shown
    // checked.
    ionisation->button(0)->setChecked(true);
    auto* mac = C::RadioGroup(
        this, "rdgrpMAC", "MAC", {304, 130, 245, 103},
        {"Heinrich (1966) modified by Morvesh", "Thinh and Leroux (1979)", "Henke (1992) as text files (*.dat)"});
    auto* random = C::Group(this, "grpbxRandomNumber", "Random Number", {10, 244, 180, 301});
    auto* generator = C::RadioGroup(random, "rdgrpTypeRandomGenerator", "Random Number Generator", {5, 20, 172, 165},
                                    {"ran1 (Press et al., 1986)", "ran2 (Press et al., 1986)",
                                     "ran3 (Press et al., 1986)", "ran4 (Press et al., 1986)"});
    auto* idum = C::Group(random, "grpbxIdum", "Idum", {10, 196, 160, 90});
    m_idumFixed = C::Check(idum, "cbIdumFixed", "Idum Fixed", {10, 20, 100, 20});
    C::Label(idum, "lblIdum", "Idum : ", {10, 50, 40, 20});
    m_idum = C::Edit(idum, "edIdum", {50, 50, 95, 20}, nullptr);
    auto* energyLoss = C::RadioGroup(this, "rdgrpdEdSCalculation", "dE/dS Calculation", {200, 244, 180, 61},
                                     {"Joy and Luo (1989)"});
    auto* minimum = C::Group(this, "grpbxElectronEnergyMinimum", "Electron Energy Minimum", {198, 372, 180, 60});
    m_minimumEnergy = C::Edit(minimum, "edElectronEnergyMinimum", {10, 25, 60, 20}, nullptr);
    C::Label(minimum, "lblElectronEnergyMinimum", "keV", {80, 25, 30, 20});
    auto* cosines = C::RadioGroup(this, "rdgrpDirectionCosines", "Direction Cosines", {390, 244, 225, 77},
                                  {"Matrices Rotation (Tirelde, 2000)"});
    auto* potential = C::RadioGroup(this, "rdgrpIonisationPotential", "Ionisation Potential", {390, 365, 180, 67},
                                    {"Joy and Luo (1989)"});

    // In the order the controls are read.
    m_groups = {
        {generator, {3, 4, 5, 6}, &H::GetTypeRandomGenerator, &H::SetTypeRandomGenerator},
        {total, {0, 8}, &H::GetTypeTotalCrossSection, &H::SetTypeTotalCrossSection},
        {partial, {0, 8}, &H::GetTypePartialCrossSection, &H::SetTypePartialCrossSection},
        {potential, {0}, &H::GetTypeIonisationPotential, &H::SetTypeIonisationPotential},
        {mac, {0, 1, 2}, &H::GetTypeMAC, &H::SetTypeMAC},
        {cosines, {0}, &H::GetTypeDirectionCosines, &H::SetTypeDirectionCosines},
        {energyLoss, {0}, &H::GetTypeEnergyLoss, &H::SetTypeEnergyLoss},
    };
    // WriteControls also calls this slot, because setChecked with an unchanged value emits no
    // toggled signal.
    connect(m_idumFixed, &QCheckBox::toggled, this, &TFOptionPhysicsModel::UpdateIdumEnabled);

    SetUpFrame({.clientSize = {637, 551}, .panelPosition = {202, 500}, .wizardWidening = 85});
}

void TFOptionPhysicsModel::UpdateIdumEnabled() { m_idum->setEnabled(m_idumFixed->isChecked()); }

bool TFOptionPhysicsModel::ReadControls()
{
    COptionPhysicsModelHandle& h = m_handle;
    for (const SCodeGroup& group : m_groups) {
        const int item = CDialogControls::SelectedItem(group.buttons);
        // codes[item] turns a button index into the record's code, so the generator's second
        // button stores 4. No selection (item below 0) leaves the handle's value as it was.
        if (item >= 0)
            (h.*group.set)(group.codes[item]);
    }
    bool read = true;
    double keV = 0.0;
    // A failed conversion shows its error but does not return: Idum is still read and IdumFixed
    // stored, and false comes back at the end.
    if (!CLocaleNumber::ToReal(m_minimumEnergy->text(), keV)) {
        GenFunctionForm().ShowError("Error in the editbox Electron Energy Minimum!", "Convert Error");
        m_minimumEnergy->setFocus();
        read = false;
    } else {
        // The typed keV is stored multiplied by 1000, so 0.05 keV is stored as 50.
        h.SetMinimumElectronEnergy(keV * 1000.0);
    }
    std::int32_t seed = 0;
    // Idum must convert even when its edit is disabled.
    if (CLocaleNumber::ToInt32(m_idum->text(), seed)) {
        h.SetIdum(seed);
    } else {
        GenFunctionForm().ShowError("Error in the editbox Idum!", "Convert Error");
        // When both fields fail and Idum is enabled, the focus ends on Idum rather than the energy
        // edit.
        if (m_idum->isEnabled())
            m_idum->setFocus();
        read = false;
    }
    h.SetIdumFixed(m_idumFixed->isChecked());
    return read;
}

TFOptionPhysicsModel::SField TFOptionPhysicsModel::FieldOfKey(std::string_view key) const
{
    // Only these two keys are mapped here; every other key goes to the base's FieldOfKey.
    if (key == "MinimumElectronEnergy")
        return {m_minimumEnergy, "Electron Energy Minimum"};
    if (key == "Idum")
        return {m_idum, "Idum"};
    return TOptionRecordDialog::FieldOfKey(key);
}

void TFOptionPhysicsModel::WriteControls()
{
    const COptionPhysicsModelHandle& h = m_handle;
    for (const SCodeGroup& group : m_groups) {
        const auto found = std::find(group.codes.begin(), group.codes.end(), (h.*group.get)());
        // A stored code not in the group's list passes -1 to SelectItem.
        CDialogControls::SelectItem(group.buttons,
                                    found == group.codes.end() ? -1 : static_cast<int>(found - group.codes.begin()));
    }
    // The stored energy is divided by 1000 for display in keV, the inverse of ReadControls.
    m_minimumEnergy->setText(CLocaleNumber::FromReal(h.GetMinimumElectronEnergy() / 1000.0));
    m_idumFixed->setChecked(h.GetIdumFixed());
    m_idum->setText(CLocaleNumber::FromInt(h.GetIdum()));
    UpdateIdumEnabled();
}
