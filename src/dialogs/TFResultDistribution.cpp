#include "dialogs/TFResultDistribution.h"

#include "app/CGenFunctionForm.h"
#include "dialogs/CDialogControls.h"
#include "dialogs/CLocaleNumber.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

struct SRowDesign
{
    const char* type;
    const char* suffix;   // the controls' names: edNb<suffix>, chckbxFile<suffix>, chckbxDisplay<suffix>
    bool hasCount;
    int top;
};

} // namespace

TFResultDistribution::TFResultDistribution(SOptionResultDistribution* option, std::string applicationFolder,
                                           bool wizard, char* status, QWidget* parent)
    : TOptionRecordDialog("Result Distribution Option", option, std::move(applicationFolder), wizard, status,
                          parent)
{
    using C = CDialogControls;
    struct SGroupDesign
    {
        const char* name;
        const char* caption;
        QRect place;
        const char* switchName;
        const char* switchCaption;
        bool (H::*getSwitch)() const;
        void (H::*setSwitch)(bool);
    };
    const SGroupDesign groups[] = {
        {"grpbxElectron", "Electron", {16, 12, 337, 193}, "chckbxElectronStat", "Compute Electron distribution",
         &H::GetComputeElectronDistribution, &H::SetComputeElectronDistribution},
        {"grpbxEnergyLoss", "Energy Loss", {16, 228, 337, 209}, "chckbxEnergyLossStat",
         "Compute Energy Loss distribution", &H::GetComputeEnergyLossDistribution,
         &H::SetComputeEnergyLossDistribution},
        {"grpbxBE", "BE", {368, 16, 433, 305}, "chckbxBEStat", "Compute BE distribution",
         &H::GetComputeBSEDistribution, &H::SetComputeBSEDistribution},
    };
    std::vector<QGroupBox*> boxes;
    for (const SGroupDesign& g : groups) {
        auto* box = C::Group(this, g.name, g.caption, g.place);
        boxes.push_back(box);
        auto* on = C::Check(box, g.switchName, g.switchCaption, {10, 20, 250, 20});
        m_switches.push_back({on, g.getSwitch, g.setSwitch});
        C::Label(box, "lblNb", "#", {10, 50, 40, 20});
        C::Label(box, "lblFile", "File", {60, 50, 40, 20})->setVisible(false);
        C::Label(box, "lblDisplay", "Display", {110, 50, 40, 20})->setVisible(false);
        C::Label(box, "lblType", "Type", {160, 50, 150, 20});
        connect(on, &QCheckBox::toggled, this, [this, group = int(m_switches.size() - 1)] { UpdateGroup(group); });
    }

    // The hidden SE group: its switch is stored, nothing else is used.
    auto* se = C::Group(this, "GroupBox2", "SE", {362, 18, 420, 145});
    se->setVisible(false);
    m_seSwitch = C::Check(se, "chckbxSEStat", "Compute SE distribution", {10, 20, 200, 20});
    m_seSwitch->setEnabled(false);

    auto addRow = [&](int group, const SRowDesign& d, int countRow, std::int32_t (H::*getCount)() const,
                      void (H::*setCount)(std::int32_t), void (H::*setLateral)(std::int32_t),
                      bool (H::*getFlag)() const, void (H::*setFlag)(bool)) {
        QGroupBox* box = boxes[group];
        const QString suffix(d.suffix);
        QLineEdit* count = nullptr;
        if (d.hasCount)
            count = C::Edit(box, ("edNb" + suffix).toLatin1().constData(), {10, d.top, 40, 20}, nullptr);
        auto* file = C::Check(box, ("chckbxFile" + suffix).toLatin1().constData(), QString(), {73, d.top, 14, 20});
        auto* display =
            C::Check(box, ("chckbxDisplay" + suffix).toLatin1().constData(), QString(), {123, d.top, 14, 20});
        file->setVisible(false);
        display->setVisible(false);
        display->setEnabled(false);
        C::Label(box, ("lbl" + suffix).toLatin1().constData(), d.type, {160, d.top, 150, 20});
        const int index = static_cast<int>(m_rows.size());
        m_rows.push_back({group, count, countRow < 0 ? index : countRow, getCount, setCount, setLateral, file,
                          display, getFlag, setFlag});
        return index;
    };

    // Absorbed electrons.
    addRow(0, {"Depth : f(z)", "ElectronDepth", true, 80}, -1, &H::GetNbElectronDepth, &H::SetNbElectronDepth,
           nullptr, &H::GetComputeElectronDepth, &H::SetComputeElectronDepth);
    addRow(0, {"Radial : f(r)", "ElectronRadial", true, 110}, -1, &H::GetNbElectronRadial, &H::SetNbElectronRadial,
           nullptr, &H::GetComputeElectronRadial, &H::SetComputeElectronRadial);
    int spatial = addRow(0, {"Spatial : f(x,y)", "ElectronSpatial", true, 140}, -1, &H::GetNbElectronSpatial,
                         &H::SetNbElectronSpatial, &H::SetNbElectronLateral, &H::GetComputeElectronSpatial,
                         &H::SetComputeElectronSpatial);
    addRow(0, {"Lateral : f(x) and f(y)", "ElectronLateral", false, 166}, spatial, nullptr, nullptr, nullptr,
           &H::GetComputeElectronLateral, &H::SetComputeElectronLateral);
    // Energy loss.
    addRow(1, {"Depth : f(z)", "EnergyLossDepth", true, 80}, -1, &H::GetNbEnergyLossDepth,
           &H::SetNbEnergyLossDepth, nullptr, &H::GetComputeEnergyLossDepth, &H::SetComputeEnergyLossDepth);
    addRow(1, {"Radial : f(r)", "EnergyLossRadial", true, 110}, -1, &H::GetNbEnergyLossRadial,
           &H::SetNbEnergyLossRadial, nullptr, &H::GetComputeEnergyLossRadial, &H::SetComputeEnergyLossRadial);
    spatial = addRow(1, {"Spatial : f(x,y)", "EnergyLossSpatial", true, 140}, -1, &H::GetNbEnergyLossSpatial,
                     &H::SetNbEnergyLossSpatial, nullptr, &H::GetComputeEnergyLossSpatial,
                     &H::SetComputeEnergyLossSpatial);
    addRow(1, {"Lateral : f(x) and f(y)", "EnergyLossLateral", false, 174}, spatial, nullptr, nullptr, nullptr,
           &H::GetComputeEnergyLossLateral, &H::SetComputeEnergyLossLateral);
    // Backscattered electrons.
    addRow(2, {"Depth : f(z)", "BEDepth", true, 80}, -1, &H::GetNbBSEDepth, &H::SetNbBSEDepth, nullptr,
           &H::GetComputeBSEDepth, &H::SetComputeBSEDepth);
    spatial = addRow(2, {"Spatial : f(x,y)", "BESpatial", true, 108}, -1, &H::GetNbBSESpatial, &H::SetNbBSESpatial,
                     &H::SetNbBSELateral, &H::GetComputeBSESpatial, &H::SetComputeBSESpatial);
    addRow(2, {"Lateral : f(x) and f(y)", "BELateral", false, 142}, spatial, nullptr, nullptr, nullptr,
           &H::GetComputeBSELateral, &H::SetComputeBSELateral);
    addRow(2, {"Energy : f(E)", "BEEnergy", true, 170}, -1, &H::GetNbBSEEnergy, &H::SetNbBSEEnergy, nullptr,
           &H::GetComputeBSEEnergy, &H::SetComputeBSEEnergy);
    addRow(2, {"Angular : f(Theta)", "BEAngular", true, 200}, -1, &H::GetNbBSEAngular, &H::SetNbBSEAngular, nullptr,
           &H::GetComputeBSEAngular, &H::SetComputeBSEAngular);
    addRow(2, {"Radial : f(r)", "BERadial", true, 236}, -1, &H::GetNbBSERadial, &H::SetNbBSERadial, nullptr,
           &H::GetComputeBSERadial, &H::SetComputeBSERadial);

    SetUpFrame({.clientSize = {808, 447}, .panelPosition = {362, 386}, .nextInWizard = false});
}

void TFResultDistribution::UpdateGroup(int group)
{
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
    bool failed = false;
    for (const SSwitch& s : m_switches)
        (h.*s.set)(s.box->isChecked());
    h.SetComputeSEDistribution(m_seSwitch->isChecked());
    std::vector<bool> raised(m_rows.size(), false);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const SRow& row = m_rows[i];
        if (row.count == nullptr)
            continue;
        std::int32_t count = 0;
        if (!CLocaleNumber::ToInt32(row.count->text(), count)) {
            GenFunctionForm().ShowMessage("Error", "Input error", CMessageBox::Icon::None);
            failed = true;
            continue;
        }
        raised[i] = (h.*row.getCount)() < 2 && count >= 2;
        (h.*row.setCount)(count);
        if (row.setLateralCount != nullptr)
            (h.*row.setLateralCount)(count);
    }
    for (const SRow& row : m_rows) {
        if (raised[row.countRow])
            row.file->setChecked(true);
        (h.*row.setFlag)(row.file->isChecked());
    }
    for (int group = 0; group < static_cast<int>(m_switches.size()); ++group)
        UpdateGroup(group);
    return failed;
}

void TFResultDistribution::WriteControls()
{
    const H& h = m_handle;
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
