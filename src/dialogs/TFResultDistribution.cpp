/*
 * A results dialog driven by two constant tables, one for the 3 groups and one for the 14 rows.
 * The constructor builds a box per group and a row per row design. It records each in m_switches
 * and m_rows together with member pointers to the handle's accessors, so ReadControls and
 * WriteControls loop over the vectors instead of naming fields. UpdateGroup enables a group's row
 * controls from its switch. A hidden, disabled SE switch holds the SE flag, which WriteControls
 * sets and ReadControls stores.
 */
#include "dialogs/TFResultDistribution.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CLocaleNumber.h"
#include "forms/CGenFunctionForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <iterator>

namespace {

using Handle = COptionResultDistributionHandle;

// The three groups: box, caption, place and switch.
struct SGroupDesign {
    const char* name;
    const char* caption;
    QRect place;
    const char* switchName;
    const char* switchCaption;
    // Called through m_handle with ->*, getting or setting the group's compute switch.
    bool (Handle::*getSwitch)() const;
    void (Handle::*setSwitch)(bool);
};
// clang-format off
const SGroupDesign GroupDesigns[] = {
    {"grpbxElectron", "Electron", {16, 12, 337, 193}, "chckbxElectronStat", "Compute Electron distribution",
     &Handle::GetComputeElectronDistribution, &Handle::SetComputeElectronDistribution},
    {"grpbxEnergyLoss", "Energy Loss", {16, 228, 337, 209}, "chckbxEnergyLossStat",
     "Compute Energy Loss distribution", &Handle::GetComputeEnergyLossDistribution,
     &Handle::SetComputeEnergyLossDistribution},
    {"grpbxBE", "BE", {368, 16, 433, 305}, "chckbxBEStat", "Compute BE distribution",
     &Handle::GetComputeBSEDistribution, &Handle::SetComputeBSEDistribution},
};
// clang-format on

// One distribution: its group, type text, the controls' names (edNb<suffix>,
// chckbxFile<suffix>, chckbxDisplay<suffix>, lbl<suffix>), its top, and its
// accessors. A row without a count of its own uses the count of row countRow.
struct SRowDesign {
    // Index into GroupDesigns, which is also the index into the boxes and into m_switches.
    int group;
    const char* type;
    const char* suffix;
    int top;
    // -1 for a row with its own count. The lateral rows give the index of their group's spatial
    // row: 2, 6 and 9.
    int countRow;
    std::int32_t (Handle::*getCount)() const;
    void (Handle::*setCount)(std::int32_t);
    // Set on the spatial rows of the electron and BE groups, so that their lateral counts follow
    // the spatial count.
    void (Handle::*setLateralCount)(std::int32_t);
    bool (Handle::*getFlag)() const;
    void (Handle::*setFlag)(bool);
};
// clang-format off
const SRowDesign RowDesigns[] = {
    // Absorbed electrons.
    {0, "Depth : f(z)", "ElectronDepth", 80, -1, &Handle::GetNbElectronDepth, &Handle::SetNbElectronDepth, nullptr,
     &Handle::GetComputeElectronDepth, &Handle::SetComputeElectronDepth},
    {0, "Radial : f(r)", "ElectronRadial", 110, -1, &Handle::GetNbElectronRadial, &Handle::SetNbElectronRadial,
     nullptr, &Handle::GetComputeElectronRadial, &Handle::SetComputeElectronRadial},
    {0, "Spatial : f(x,y)", "ElectronSpatial", 140, -1, &Handle::GetNbElectronSpatial,
     &Handle::SetNbElectronSpatial, &Handle::SetNbElectronLateral, &Handle::GetComputeElectronSpatial,
     &Handle::SetComputeElectronSpatial},
    {0, "Lateral : f(x) and f(y)", "ElectronLateral", 166, 2, nullptr, nullptr, nullptr,
     &Handle::GetComputeElectronLateral, &Handle::SetComputeElectronLateral},
    // Energy loss.
    {1, "Depth : f(z)", "EnergyLossDepth", 80, -1, &Handle::GetNbEnergyLossDepth, &Handle::SetNbEnergyLossDepth,
     nullptr, &Handle::GetComputeEnergyLossDepth, &Handle::SetComputeEnergyLossDepth},
    {1, "Radial : f(r)", "EnergyLossRadial", 110, -1, &Handle::GetNbEnergyLossRadial,
     &Handle::SetNbEnergyLossRadial, nullptr, &Handle::GetComputeEnergyLossRadial,
     &Handle::SetComputeEnergyLossRadial},
    {1, "Spatial : f(x,y)", "EnergyLossSpatial", 140, -1, &Handle::GetNbEnergyLossSpatial,
     &Handle::SetNbEnergyLossSpatial, nullptr, &Handle::GetComputeEnergyLossSpatial,
     &Handle::SetComputeEnergyLossSpatial},
    {1, "Lateral : f(x) and f(y)", "EnergyLossLateral", 174, 6, nullptr, nullptr, nullptr,
     &Handle::GetComputeEnergyLossLateral, &Handle::SetComputeEnergyLossLateral},
    // Backscattered electrons.
    {2, "Depth : f(z)", "BEDepth", 80, -1, &Handle::GetNbBSEDepth, &Handle::SetNbBSEDepth, nullptr,
     &Handle::GetComputeBSEDepth, &Handle::SetComputeBSEDepth},
    {2, "Spatial : f(x,y)", "BESpatial", 108, -1, &Handle::GetNbBSESpatial, &Handle::SetNbBSESpatial,
     &Handle::SetNbBSELateral, &Handle::GetComputeBSESpatial, &Handle::SetComputeBSESpatial},
    {2, "Lateral : f(x) and f(y)", "BELateral", 142, 9, nullptr, nullptr, nullptr, &Handle::GetComputeBSELateral,
     &Handle::SetComputeBSELateral},
    {2, "Energy : f(E)", "BEEnergy", 170, -1, &Handle::GetNbBSEEnergy, &Handle::SetNbBSEEnergy, nullptr,
     &Handle::GetComputeBSEEnergy, &Handle::SetComputeBSEEnergy},
    {2, "Angular : f(Theta)", "BEAngular", 200, -1, &Handle::GetNbBSEAngular, &Handle::SetNbBSEAngular, nullptr,
     &Handle::GetComputeBSEAngular, &Handle::SetComputeBSEAngular},
    {2, "Radial : f(r)", "BERadial", 236, -1, &Handle::GetNbBSERadial, &Handle::SetNbBSERadial, nullptr,
     &Handle::GetComputeBSERadial, &Handle::SetComputeBSERadial},
};
// clang-format on

}  // namespace

TFResultDistribution::TFResultDistribution(SOptionResultDistribution* option, std::string applicationFolder,
                                           bool wizard, Status* status, QWidget* parent)
    : TOptionRecordDialog("Result Distribution Option", option, std::move(applicationFolder), wizard, status, parent)
{
    // The boxes are built in GroupDesigns order, so boxes[group] is the box of each row's group.
    std::vector<QGroupBox*> boxes;
    for (int group = 0; group < static_cast<int>(std::size(GroupDesigns)); ++group)
        boxes.push_back(BuildGroup(group));

    // The hidden SE group: its switch is stored, nothing else is used.
    auto* se = CDialogControls::Group(this, "GroupBox2", "SE", {362, 18, 420, 145});
    // Hidden and disabled: the user cannot change its state, which passes from the record back to
    // the record.
    se->setVisible(false);
    m_seSwitch = CDialogControls::Check(se, "chckbxSEStat", "Compute SE distribution", {10, 20, 200, 20});
    m_seSwitch->setEnabled(false);

    // Rows are added in table order, so each m_rows index equals its RowDesigns index, which the
    // countRow values rely on.
    for (int row = 0; row < static_cast<int>(std::size(RowDesigns)); ++row)
        AddRow(boxes[RowDesigns[row].group], row);

    // nextInWizard is false: this is the last wizard page.
    SetUpFrame({.clientSize = {808, 447}, .panelPosition = {362, 386}, .nextInWizard = false});
}

QGroupBox* TFResultDistribution::BuildGroup(int index)
{
    const SGroupDesign& g = GroupDesigns[index];
    using C = CDialogControls;
    auto* box = C::Group(this, g.name, g.caption, g.place);
    auto* on = C::Check(box, g.switchName, g.switchCaption, {10, 20, 250, 20});
    // The switch is pushed before the connect below, so size - 1 is this group's index.
    m_switches.push_back({on, g.getSwitch, g.setSwitch});
    C::Label(box, "lblNb", "#", {10, 50, 40, 20});
    // The File and Display captions are hidden, like the check boxes under them.
    C::Label(box, "lblFile", "File", {60, 50, 40, 20})->setVisible(false);
    C::Label(box, "lblDisplay", "Display", {110, 50, 40, 20})->setVisible(false);
    C::Label(box, "lblType", "Type", {160, 50, 150, 20});
    connect(on, &QCheckBox::toggled, this, [this, group = int(m_switches.size() - 1)] { UpdateGroup(group); });
    return box;
}

void TFResultDistribution::AddRow(QGroupBox* box, int index)
{
    const SRowDesign& d = RowDesigns[index];
    using C = CDialogControls;
    const QString suffix(d.suffix);
    QLineEdit* count = nullptr;
    // Lateral rows have no count accessor and get no edit, so their count stays null. No key
    // filter is given; ReadControls rejects text that does not convert.
    if (d.getCount != nullptr)
        count = C::Edit(box, ("edNb" + suffix).toLatin1().constData(), {10, d.top, 40, 20}, nullptr);
    // The hidden File box carries the row's compute flag between the record and the dialog.
    auto* file = C::Check(box, ("chckbxFile" + suffix).toLatin1().constData(), QString(), {73, d.top, 14, 20});
    auto* display =
        C::Check(box, ("chckbxDisplay" + suffix).toLatin1().constData(), QString(), {123, d.top, 14, 20});
    file->setVisible(false);
    display->setVisible(false);
    display->setEnabled(false);
    C::Label(box, ("lbl" + suffix).toLatin1().constData(), d.type, {160, d.top, 150, 20});
    // A row with countRow -1 uses its own index, so raised[countRow] in ReadControls works for
    // every row.
    m_rows.push_back({d.group, count, d.countRow < 0 ? index : d.countRow, d.getCount, d.setCount, d.setLateralCount,
                      file, display, d.getFlag, d.setFlag});
}

void TFResultDistribution::UpdateGroup(int group)
{
    // Only the row controls follow the switch; the switch itself stays enabled.
    const bool on = m_switches[group].box->isChecked();
    for (const SRow& row : m_rows) {
        if (row.group != group)
            continue;
        if (row.count != nullptr)
            row.count->setEnabled(on);
        row.file->setEnabled(on);
        row.display->setEnabled(on);
    }
}

bool TFResultDistribution::ReadControls()
{
    H& h = m_handle;
    bool read = true;
    for (const SSwitch& s : m_switches)
        (h.*s.set)(s.box->isChecked());
    h.SetComputeSEDistribution(m_seSwitch->isChecked());
    // raised[i] is set for rows whose count went from below 2 to 2 or more in this read.
    std::vector<bool> raised(m_rows.size(), false);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const SRow& row = m_rows[i];
        if (row.count == nullptr)
            continue;
        std::int32_t count = 0;
        // A failed row shows its own message box and leaves its stored count unchanged. The loop
        // goes on, so several failures give several boxes.
        if (!CLocaleNumber::ToInt32(row.count->text(), count)) {
            GenFunctionForm().ShowMessage("Error", "Input error", CMessageBox::Icon::None);
            read = false;
            continue;
        }
        // The comparison uses the stored count before setCount overwrites it. A stored 1 and a
        // typed 50 raise the flag; a stored 10 and a typed 50 do not.
        raised[i] = (h.*row.getCount)() < 2 && count >= 2;
        (h.*row.setCount)(count);
        if (row.setLateralCount != nullptr)
            (h.*row.setLateralCount)(count);
    }
    for (const SRow& row : m_rows) {
        // Lateral rows check their spatial row's flag. Raising electron spatial from 0 to 20
        // checks both the spatial and the lateral File boxes.
        if (raised[row.countRow])
            row.file->setChecked(true);
        (h.*row.setFlag)(row.file->isChecked());
    }
    // Refreshes the enabled states after the read.
    for (int group = 0; group < static_cast<int>(m_switches.size()); ++group)
        UpdateGroup(group);
    return read;
}

void TFResultDistribution::WriteControls()
{
    const H& h = m_handle;
    // setChecked emits toggled only when the state changes, so the loop at the end calls
    // UpdateGroup for every group.
    for (const SSwitch& s : m_switches)
        s.box->setChecked((h.*s.get)());
    m_seSwitch->setChecked(h.GetComputeSEDistribution());
    for (const SRow& row : m_rows) {
        if (row.count != nullptr)
            row.count->setText(CLocaleNumber::FromInt((h.*row.getCount)()));
        row.file->setChecked((h.*row.getFlag)());
    }
    for (int group = 0; group < static_cast<int>(m_switches.size()); ++group)
        UpdateGroup(group);
}

SOutsideRunBounds TFResultDistribution::FindOutsideRunBounds(const SOptionResultDistribution& record) const
{
    return FindDistributionOutsideRunBounds(record);
}
