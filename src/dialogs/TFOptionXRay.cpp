/*
 * A dialog for the X-ray detector record: the constructor builds the controls, WriteControls fills
 * them from m_handle, and ReadControls resets the handle to defaults and fills it again field by
 * field, stopping at the first field that does not convert. The read-only channel count is worked
 * out again by ShowChannelCount from the simulation's lowest and highest series energies each time
 * the channel width changes. Unless User Define is checked, the solid angle is computed again from
 * distance and crystal radius when either field is left or the box is unchecked. That path runs
 * ReadControls first, so the handle holds the values now typed. FindOutsideRunBounds checks the
 * energy series against the chosen width.
 */
#include "dialogs/TFOptionXRay.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CFieldErrors.h"
#include "dialogs/CLocaleNumber.h"
#include "forms/CGenFunctionForm.h"
#include "options/OptionFileLimits.h"
#include "options/XRayChannelCount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

TFOptionXRay::TFOptionXRay(SOptionXRayDetector* option, const SOptionSimulation* simulation,
                           std::string applicationFolder, bool wizard, Status* status, QWidget* parent)
    : TOptionRecordDialog("Option X-Ray", option, std::move(applicationFolder), wizard, status, parent),
      m_simulation(simulation)
{
    using C = CDialogControls;
    const auto number = CDialogControls::NumberKeys;
    auto* box = C::Group(this, "grpbxXRayOption", "X-Ray Option", {10, 10, 600, 345});
    C::Label(box, "labDistanceDetector",
             "Distance between the electron beam impact and the x-ray detector (cm):", {10, 20, 300, 34}, true);
    m_distance = C::Edit(box, "edDistanceDetector", {320, 27, 70, 20}, number);
    C::Label(box, "labTime", "Time (sec):", {10, 60, 120, 20});
    m_time = C::Edit(box, "edTime", {320, 60, 70, 20}, number);
    C::Label(box, "labNbChannel", "Nb Channel:", {10, 90, 120, 20});
    m_nbChannel = C::Edit(box, "edNbChannel", {320, 90, 70, 20}, number);
    // The count is shown and never typed: ReadControls stores it through StoredChannelCount, not
    // from this box.
    m_nbChannel->setEnabled(false);
    m_eVChannel = new QComboBox(box);
    m_eVChannel->setObjectName("cmbbxeVChannel");
    // Editable with NoInsert: the user may type any text, but it never becomes an item, so text
    // that names no item makes SelectedChannelItem return -1.
    m_eVChannel->setEditable(true);
    m_eVChannel->setInsertPolicy(QComboBox::NoInsert);
    m_eVChannel->addItems({"5 eV/Channel", "10 eV/Channel", "20 eV/Channel", "40 eV/Channel"});
    // Index 1 is "10 eV/Channel", which is channel code 2.
    m_eVChannel->setCurrentIndex(1);
    m_eVChannel->setGeometry(400, 89, 140, 22);

    // These builders must run before the connect loop below, which uses the radio buttons they
    // create.
    BuildWindow(box);
    BuildCrystal(box);

    auto* layers = C::Group(box, "grpbxContaminant", "Contaminant Thickness (um)", {410, 125, 180, 130});
    // The captions wide enough for "Dead Layer (nm):" and its colon; the
    // edits a little narrower, so they end where they did.
    C::Label(layers, "labCarbonThickness", "Carbon (um):", {10, 25, 100, 20});
    m_carbon = C::Edit(layers, "edCarbonThickness", {112, 25, 58, 20}, number);
    C::Label(layers, "labDeadLayerThickness", "Dead Layer (nm):", {10, 60, 100, 20});
    m_deadLayer = C::Edit(layers, "edDeadLayerThickness", {112, 60, 58, 20}, number);
    C::Label(layers, "labGoldThickness", "Gold (nm):", {10, 95, 100, 20});
    m_gold = C::Edit(layers, "edGoldThickness", {112, 95, 58, 20}, number);

    auto* solid = C::Group(box, "grpbxSolidAngle", "Detector Solid Angle (sr)", {10, 265, 290, 65});
    m_userDefine = C::Check(solid, "chckbxUserDefineSolidAngle", "User Define", {10, 28, 110, 20});
    m_solidAngle = C::Edit(solid, "edSolidAngle", {130, 28, 120, 20}, number);
    m_solidAngle->setEnabled(false);

    // Both signals are connected, so picking an item and typing text each refresh the count. When
    // one change fires both, ShowChannelCount runs twice, which only sets the text again.
    connect(m_eVChannel, &QComboBox::currentIndexChanged, this, &TFOptionXRay::ShowChannelCount);
    connect(m_eVChannel, &QComboBox::currentTextChanged, this, &TFOptionXRay::ShowChannelCount);
    // Each toggle calls UpdateWindowEnabled, both the one turning off and the one turning on.
    for (QRadioButton* button : {m_beWindow, m_noneWindow, m_userWindow})
        connect(button, &QRadioButton::toggled, this, &TFOptionXRay::UpdateWindowEnabled);
    connect(m_userDefine, &QCheckBox::toggled, this, &TFOptionXRay::UserDefineToggled);
    // The filter lets eventFilter react when the user leaves these two fields, the only inputs to
    // the computed solid angle.
    m_distance->installEventFilter(this);
    m_crystalRadius->installEventFilter(this);

    SetUpFrame({.clientSize = {620, 425}, .panelPosition = {10, 368}});
}

void TFOptionXRay::BuildWindow(QWidget* box)
{
    using C = CDialogControls;
    const auto number = CDialogControls::NumberKeys;
    auto* window = C::Group(box, "grpbxWindow", "Window", {10, 125, 190, 130});
    m_beWindow = C::Radio(window, "rdbttnBeWindow", "Be Window", {10, 20, 170, 20});
    m_noneWindow = C::Radio(window, "rdbttnNoneWindow", "None Window", {10, 45, 170, 20});
    m_userWindow = C::Radio(window, "rdbttnUserWindow", "User Window", {10, 70, 170, 20});
    // Be is the starting window, so its thickness field starts enabled.
    m_beWindow->setChecked(true);
    m_windowThicknessLabel = C::Label(window, "labWindowThickness", "Thickness (um):", {10, 100, 100, 20});
    m_windowThickness = C::Edit(window, "edWindowThickness", {112, 100, 68, 20}, number);
}

void TFOptionXRay::BuildCrystal(QWidget* box)
{
    using C = CDialogControls;
    const auto number = CDialogControls::NumberKeys;
    auto* crystal = C::Group(box, "grpbxCrystal", "Crystal", {210, 125, 190, 130});
    m_geCrystal = C::Radio(crystal, "rdbttnGeCrystal", "Ge Crystal", {10, 20, 170, 20});
    m_siCrystal = C::Radio(crystal, "rdbttnSiCrystal", "Si Crystal", {10, 45, 170, 20});
    // Si is the starting crystal, stored as type 2.
    m_siCrystal->setChecked(true);
    C::Label(crystal, "labCrystalThickness", "Thickness (mm):", {10, 75, 100, 20});
    m_crystalThickness = C::Edit(crystal, "edCrystalThickness", {112, 75, 68, 20}, number);
    C::Label(crystal, "labCrystalRadius", "Radius (mm)", {10, 100, 100, 20});
    m_crystalRadius = C::Edit(crystal, "edCrystalRadius", {112, 100, 68, 20}, number);
}

// findText with exact matching returns the item's index, or -1 when the text names no item: "20
// eV/Channel" gives 2, while "15 eV/Channel" gives -1.
int TFOptionXRay::SelectedChannelItem() const
{
    // Typed text that names no item selects none.
    return m_eVChannel->findText(m_eVChannel->currentText(), Qt::MatchExactly);
}

std::int8_t TFOptionXRay::SelectedChannelCode() const
{
    const int item = SelectedChannelItem();
    // Items 0 to 3 map to codes 1 to 4, and -1 maps to 0. For example, "40 eV/Channel" is item 3,
    // which gives code 4.
    return static_cast<std::int8_t>(item >= 0 && item < 4 ? item + 1 : 0);
}

void TFOptionXRay::ShowChannelCount()
{
    // The count is capped at 9e18 before the cast to int64, so an enormous count cannot overflow
    // the conversion.
    const auto text = [this](double energy_eV) {
        const double count = SpectrumChannelCount(energy_eV, SelectedChannelCode());
        return CLocaleNumber::FromInt(static_cast<std::int64_t>(std::min(count, 9.0e18)));
    };
    const double lowest_eV = LowestSeriesEnergy_eV(*m_simulation);
    const double highest_eV = HighestSeriesEnergy_eV(*m_simulation);
    const QString lowest = text(lowest_eV);
    const QString highest = text(highest_eV);
    // Equal counts, as with a single energy, show one number with no tooltip. Otherwise the box
    // shows "lowest–highest" with an en dash.
    if (lowest == highest) {
        m_nbChannel->setText(highest);
        m_nbChannel->setToolTip(QString());
        return;
    }
    m_nbChannel->setText(lowest + QString::fromUtf8("\u2013") + highest);
    // The tooltip gives the energies in keV: 5000 eV times 0.001 shows as 5 keV.
    m_nbChannel->setToolTip(lowest + " channels at " + CLocaleNumber::FromReal(lowest_eV * 0.001) + " keV to "
                            + highest + " at " + CLocaleNumber::FromReal(highest_eV * 0.001) + " keV");
}

double TFOptionXRay::ComputedSolidAngle() const
{
    // The distance is in cm and the radius in mm, so the distance is multiplied by 10 first. A
    // distance of 4 cm is passed as 40.
    return COptionXRayDetectorHandle::ComputeSolidAngle(m_handle.GetDistanceDetector() * 10.0,
                                                        m_handle.GetCrystalRadius());
}

void TFOptionXRay::UpdateWindowEnabled()
{
    // Only the Be window has a thickness; None and User disable the caption and the field.
    const bool thickness = m_beWindow->isChecked();
    m_windowThicknessLabel->setEnabled(thickness);
    m_windowThickness->setEnabled(thickness);
}

void TFOptionXRay::UserDefineToggled(bool checked)
{
    m_solidAngle->setEnabled(checked);
    // Checking only enables the field and keeps its text. Unchecking shows the computed value
    // again.
    if (!checked)
        RecomputeSolidAngle();
}

void TFOptionXRay::RecomputeSolidAngle()
{
    // The guard stops a second run from starting inside the first, for example from the filter
    // while a read is under way.
    if (m_recomputing)
        return;
    m_recomputing = true;
    // The result is not checked. After a failed read, the fields not reached hold defaults, and
    // the computed angle uses whatever distance and radius the handle then holds.
    ReadControls();
    m_solidAngle->setText(CLocaleNumber::FromReal(ComputedSolidAngle()));
    m_recomputing = false;
}

bool TFOptionXRay::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on to the base filter in every case, so the base class still sees it.
    if (IsLeaving(event) && (watched == m_distance || watched == m_crystalRadius) && !m_userDefine->isChecked())
        RecomputeSolidAngle();
    return TOptionRecordDialog::eventFilter(watched, event);
}

bool TFOptionXRay::ReadControls()
{
    COptionXRayDetectorHandle& h = m_handle;
    // Resetting first means a read that stops early leaves defaults, not old values, in the fields
    // after the failure.
    h.ResetToDefault();
    // The first field that does not convert ends the reading.
    CFieldErrors errors("Conversion Error");
    // Converts one field through CFieldErrors with a message naming the field. It calls store only
    // on success, so a failed field is left at its default.
    auto read = [&errors](QLineEdit* edit, const char* field, auto store) {
        double value = 0.0;
        if (!errors.ReadReal(edit, value, QString("Error in the field ") + field + "."))
            return false;
        store(value);
        return true;
    };
    // The || chain short-circuits: the first field that fails ends the read, and later fields are
    // not read.
    if (!read(m_distance, "Distance Detector", [&](double v) { h.SetDistanceDetector(v); })
        || !read(m_time, "Time", [&](double v) { h.SetTime(v); }))
        return false;
    ShowChannelCount();
    // The stored count uses the highest series energy, matching the upper end of the range shown.
    h.SetNbChannel(StoredChannelCount(HighestSeriesEnergy_eV(*m_simulation), SelectedChannelCode()));
    const int item = SelectedChannelItem();
    // Text that names no item is stored as type 2 (10 eV). SelectedChannelCode gives code 0 for
    // the same case.
    h.SetTypeeVChannel(static_cast<std::int8_t>(item >= 0 ? item + 1 : 2));
    // Window types are 1 for Be, 2 for None and 3 for User. If no button is checked, the handle
    // keeps its default type.
    if (m_beWindow->isChecked())
        h.SetTypeWindow(1);
    if (m_noneWindow->isChecked())
        h.SetTypeWindow(2);
    if (m_userWindow->isChecked())
        h.SetTypeWindow(3);
    // The thickness is read even when None or User has disabled the field.
    if (!read(m_windowThickness, "Window Thickness", [&](double v) { h.SetWindowThickness(v); }))
        return false;
    // Ge is stored as 1; otherwise Si, as 2.
    h.SetTypeCrystal(m_geCrystal->isChecked() ? 1 : 2);
    if (!read(m_crystalThickness, "Crystal Thickness", [&](double v) { h.SetCrystalThickness(v); })
        || !read(m_crystalRadius, "Crystal Radius", [&](double v) { h.SetCrystalRadius(v); })
        || !read(m_carbon, "Carbon Thickness", [&](double v) { h.SetCarbonThickness(v); })
        || !read(m_deadLayer, "DeadLayer Thickness", [&](double v) { h.SetDeadLayerThickness(v); })
        || !read(m_gold, "Gold Thickness", [&](double v) { h.SetGoldThickness(v); }))
        return false;
    h.SetUserDefineSolidAngle(m_userDefine->isChecked());
    // The computed angle is written into the field before it is read, so the stored angle equals
    // the one computed from the distance and radius just read.
    if (!m_userDefine->isChecked())
        m_solidAngle->setText(CLocaleNumber::FromReal(ComputedSolidAngle()));
    return read(m_solidAngle, "edSolidAngle", [&](double v) { h.SetSolidAngle(v); });
}

TFOptionXRay::SField TFOptionXRay::FieldOfKey(std::string_view key) const
{
    // Maps each record key to its control and the name used in messages. The key "TypeeVChannel"
    // set by FindOutsideRunBounds points here at the combo box.
    const std::pair<const char*, SField> fields[] = {
        {"DistanceDetector", {m_distance, "Distance Detector"}},
        {"Time", {m_time, "Time"}},
        {"NbChannel", {m_nbChannel, "Nb Channel"}},
        {"TypeeVChannel", {m_eVChannel, "eV/Channel"}},
        {"WindowThickness", {m_windowThickness, "Window Thickness"}},
        {"CrystalThickness", {m_crystalThickness, "Crystal Thickness"}},
        {"CrystalRadius", {m_crystalRadius, "Crystal Radius"}},
        {"CarbonThickness", {m_carbon, "Carbon Thickness"}},
        {"DeadLayerThickness", {m_deadLayer, "DeadLayer Thickness"}},
        {"GoldThickness", {m_gold, "Gold Thickness"}},
        {"SolidAngle", {m_solidAngle, "edSolidAngle"}},
    };
    return FieldIn(fields, key);
}

void TFOptionXRay::WriteControls()
{
    const COptionXRayDetectorHandle& h = m_handle;
    auto show = [](QLineEdit* edit, double value) { edit->setText(CLocaleNumber::FromReal(value)); };
    show(m_distance, h.GetDistanceDetector());
    show(m_time, h.GetTime());
    const int type = h.GetTypeeVChannel();
    // Types 1 to 4 select items 0 to 3. Any other type, such as 0, selects item 1 (10 eV).
    m_eVChannel->setCurrentIndex(type >= 1 && type <= 4 ? type - 1 : 1);
    // Setting the index that is already current leaves any typed text in place. This line puts the
    // item's text back.
    m_eVChannel->setEditText(m_eVChannel->itemText(m_eVChannel->currentIndex()));
    ShowChannelCount();
    // Types 2 and 3 pick None and User; any other value, 1 included, picks Be.
    switch (h.GetTypeWindow()) {
    case 2: m_noneWindow->setChecked(true); break;
    case 3: m_userWindow->setChecked(true); break;
    default: m_beWindow->setChecked(true); break;
    }
    // Called directly because checking a button that is already checked emits no toggled signal.
    UpdateWindowEnabled();
    show(m_windowThickness, h.GetWindowThickness());
    (h.GetTypeCrystal() == 1 ? m_geCrystal : m_siCrystal)->setChecked(true);
    show(m_crystalThickness, h.GetCrystalThickness());
    show(m_crystalRadius, h.GetCrystalRadius());
    show(m_carbon, h.GetCarbonThickness());
    show(m_deadLayer, h.GetDeadLayerThickness());
    show(m_gold, h.GetGoldThickness());
    {
        // Filling the box is no user action: it recomputes nothing.
        const QSignalBlocker blocker(m_userDefine);
        m_userDefine->setChecked(h.GetUserDefineSolidAngle());
    }
    // With the box's signals blocked, UserDefineToggled does not run, so the field's enabled state
    // is set here.
    m_solidAngle->setEnabled(h.GetUserDefineSolidAngle());
    // The computed value comes from the handle's distance and radius, the same values just shown
    // in their fields.
    show(m_solidAngle, h.GetUserDefineSolidAngle() ? h.GetSolidAngle() : ComputedSolidAngle());
}

SOutsideRunBounds TFOptionXRay::FindOutsideRunBounds(const SOptionXRayDetector& record) const
{
    // If the series lies outside the bounds, the result is labelled with this record's section and
    // the channel width key, so FieldOfKey points at the combo box.
    SOutsideRunBounds outside = FindEnergySeriesOutsideRunBounds(*m_simulation, record);
    if (outside) {
        outside.m_section = "XRayDetector";
        outside.m_key = "TypeeVChannel";
    }
    return outside;
}
