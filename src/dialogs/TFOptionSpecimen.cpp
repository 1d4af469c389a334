/*
 * Edits a specimen record and an electric-field record together, through two working handles. The
 * screen has a box group, a region grid with one title column and one column per region, and the
 * field controls. WriteControls fills everything with reactions blocked. ReadControls reads the
 * box, then the grid column by column, then the field, then derives atomic densities.
 * RefuseOutsideFileLimits then checks file limits, the specimen box, turned-over regions, unusable
 * regions and field limits, in that order, and stops at the first fault. A box edit pushes its
 * typed value into the region boundaries that lie on the same edge, unless the user typed those
 * cells (m_typedBoundaries).
 */
#include "dialogs/TFOptionSpecimen.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CDialogGrid.h"
#include "dialogs/CFieldErrors.h"
#include "dialogs/CGridEditDelegate.h"
#include "dialogs/CLocaleNumber.h"
#include "dialogs/CUpDown.h"
#include "dialogs/SpecimenLists.h"
#include "dialogs/TFOptionElement.h"
#include "forms/CGenFunctionForm.h"
#include "options/OptionFileLimits.h"
#include "options/RunComposition.h"
#include "options/SpecimenDepth.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace {

// The region spinner stops at 100; a typed count may go on to what a file
// may hold.
const int SpinnerRegions = 100;
// Wide enough for the box of the default specimen, -1E10 nm written out.
const int RegionColumnWidth = 92;

// Indexed by the row constants; the RowNumber row has an empty title, and messages use a title
// with its " :" removed.
const char* const RowTitles[TFOptionSpecimen::RowCount] = {
    "",
    "Set Element",
    "X Min (nm) :",
    "X Max (nm) :",
    "Y Min (nm) :",
    "Y Max (nm) :",
    "Z Min (nm) :",
    "Z Max (nm) :",
    "Nb Element",
    "Element",
    "Mean Density (g/cm^3) :",
    "Mean Z",
    "Mean Atomic Mass (g/mol) :",
    "Total Weight Fraction :",
    "Total Atomic Fraction :",
};

// The box edits: name, field name in messages, accessors.
struct SBoxField {
    // "ed" followed by the record key, which FailOutside relies on by dropping the first two
    // characters.
    const char* name;
    const char* field;
    double (COptionSpecimenHandle::*get)() const;
    void (COptionSpecimenHandle::*set)(double);
};
// Order X Min, X Max, Y Min, Y Max, Z Min, Z Max: index 2 * axis + end, so even indexes are minima
// and i ^ 1 is the same axis's other bound.
const SBoxField BoxFields[6] = {
    {"edhXMinSpecimen", "Specimen X Min", &COptionSpecimenHandle::GethXMinSpecimen,
     &COptionSpecimenHandle::SethXMinSpecimen},
    {"edhXMaxSpecimen", "Specimen X Max", &COptionSpecimenHandle::GethXMaxSpecimen,
     &COptionSpecimenHandle::SethXMaxSpecimen},
    {"edhYMinSpecimen", "Specimen Y Min", &COptionSpecimenHandle::GethYMinSpecimen,
     &COptionSpecimenHandle::SethYMinSpecimen},
    {"edhYMaxSpecimen", "Specimen Y Max", &COptionSpecimenHandle::GethYMaxSpecimen,
     &COptionSpecimenHandle::SethYMaxSpecimen},
    {"edhZMinSpecimen", "Specimen Z Min", &COptionSpecimenHandle::GethZMinSpecimen,
     &COptionSpecimenHandle::SethZMinSpecimen},
    {"edhZMaxSpecimen", "Specimen Z Max", &COptionSpecimenHandle::GethZMaxSpecimen,
     &COptionSpecimenHandle::SethZMaxSpecimen},
};

// Region rows 2 to 7 (boundaries) and 10 to 14 (means), with their keys and
// accessors.
struct SRegionRow {
    int row;
    const char* key;
    double (COptionSpecimenHandle::*get)(int) const;
    void (COptionSpecimenHandle::*set)(int, double);
};
using H = COptionSpecimenHandle;
// Same order as BoxFields, so box edit i follows the grid row BoundaryRows[i].row.
const SRegionRow BoundaryRows[6] = {
    {TFOptionSpecimen::RowXMin, "hXMinRegion", &H::GethXMinRegion, &H::SethXMinRegion},
    {TFOptionSpecimen::RowXMax, "hXMaxRegion", &H::GethXMaxRegion, &H::SethXMaxRegion},
    {TFOptionSpecimen::RowYMin, "hYMinRegion", &H::GethYMinRegion, &H::SethYMinRegion},
    {TFOptionSpecimen::RowYMax, "hYMaxRegion", &H::GethYMaxRegion, &H::SethYMaxRegion},
    {TFOptionSpecimen::RowZMin, "hZMinRegion", &H::GethZMinRegion, &H::SethZMinRegion},
    {TFOptionSpecimen::RowZMax, "hZMaxRegion", &H::GethZMaxRegion, &H::SethZMaxRegion},
};
// clang-format off
const SRegionRow MeanRows[5] = {
    {TFOptionSpecimen::RowMeanDensity, "MeanDensity", &H::GetMeanDensity, &H::SetMeanDensity},
    {TFOptionSpecimen::RowMeanZ, "MeanZ", &H::GetMeanZ, &H::SetMeanZ},
    {TFOptionSpecimen::RowMeanAtomicMass, "MeanAtomicMass", &H::GetMeanAtomicMass, &H::SetMeanAtomicMass},
    {TFOptionSpecimen::RowTotalWeightFraction, "TotalWeightFraction", &H::GetTotalWeightFraction,
     &H::SetTotalWeightFraction},
    {TFOptionSpecimen::RowTotalAtomicFraction, "TotalAtomicFraction", &H::GetTotalAtomicFraction,
     &H::SetTotalAtomicFraction},
};
// clang-format on

// The grid row of a region key; RowNumber for a key without a row of its own.
int RowOfRegionKey(std::string_view key)
{
    // The element count has a row but is not in either table.
    if (key == "NbElement")
        return TFOptionSpecimen::RowNbElement;
    // Boundary rows are searched before mean rows.
    for (const auto& rows : {std::span<const SRegionRow>(BoundaryRows), std::span<const SRegionRow>(MeanRows)})
        for (const SRegionRow& r : rows)
            if (key == r.key)
                return r.row;
    // FailOutside then names the field by its raw key.
    return TFOptionSpecimen::RowNumber;
}

QString ConversionMessage(const QString& field)
{
    return "Error in the field " + field + "\nTry a numerical value.";
}

// Rows RowXMin through RowZMax inclusive, the six boundary rows.
bool IsBoundaryRow(int row) { return row >= TFOptionSpecimen::RowXMin && row <= TFOptionSpecimen::RowZMax; }

// "The specimen's X Min, 5 nm, is not below its X Max, -5 nm: ...", of the
// box's owner on an axis (0 to 2).
QString TurnedOver(const QString& owner, int axis, double minimum, double maximum)
{
    // Axis 1 gives "Y"; the text names both bounds with their values.
    const QString name = QString("XYZ")[axis];
    return owner + " " + name + " Min, " + CLocaleNumber::FromReal(minimum) + " nm, is not below its " + name
           + " Max, " + CLocaleNumber::FromReal(maximum) + " nm: a box's minimum lies below its maximum on each"
           + " axis. Set " + name + " Min below " + name + " Max.";
}

}  // namespace

TFOptionSpecimen::TFOptionSpecimen(SOptionSpecimen* specimen, SOptionElectricField* electricField,
                                   const SOptionSimulation* simulation, std::string applicationFolder, bool wizard,
                                   Status* status, QWidget* parent)
    : COptionDialog("Option Specimen", std::move(applicationFolder), wizard, status, parent),
      m_specimen(specimen),
      m_electricField(electricField),
      m_simulation(simulation)
{
    // Region controls go in this group; the electric field gets its own group on the dialog
    // itself.
    auto* option = CDialogControls::Group(this, "grpbxSpecimenOption", "Specimen Option", {10, 10, 615, 420});
    BuildBox(option);
    BuildRegionControls(option);
    BuildElectricField();
    // Connections are made last, after every control they touch exists.
    ConnectReactions();
    SetUpFrame({.clientSize = {635, 698}, .panelPosition = {10, 640}, .okIsDefault = false});
}

void TFOptionSpecimen::BuildBox(QWidget* option)
{
    using C = CDialogControls;
    // The edits are wide enough for the default box, -1E10 nm written out.
    auto* box = C::Group(option, "grpbxSpecimenDimension", "Specimen Dimension", {10, 20, 362, 95});
    // Row captions for the two edit rows; the axis letters head the columns.
    C::Label(box, "labMin", "Min (nm) :", {10, 40, 62, 20});
    C::Label(box, "labMax", "Max (nm) :", {10, 67, 62, 20});
    const char* axes[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        auto* title = C::Label(box, (QString("lab") + axes[axis]).toLatin1().constData(), axes[axis],
                               {72 + 96 * axis, 18, 94, 20});
        title->setAlignment(Qt::AlignCenter);
        for (int end = 0; end < 2; ++end) {
            // e.g. Y Max is axis 1, end 1, so index 3.
            const int i = 2 * axis + end;
            // A reference into m_box, so the key filter's [&edit] reads the array slot, which
            // outlives the lambda.
            QLineEdit*& edit = m_box[i];
            edit = C::Edit(box, BoxFields[i].name, {72 + 96 * axis, 40 + 27 * end, 94, 20}, nullptr);
            // Only index 4, Z Min, stays enabled; FailBoxEdit opens the others when a file brought
            // a value that has to be mended.
            CKeyFilter::Install(edit, CDialogControls::NumberKeys, [&edit] { MoveFocusOn(edit); });
            // Only the bottom of the specimen is the user's to set.
            edit->setEnabled(i == 4);
        }
    }
}

void TFOptionSpecimen::BuildRegionControls(QWidget* option)
{
    using C = CDialogControls;
    m_typeRegion = C::RadioGroup(option, "rdgrpTypeRegion", "TypeRegion", {350, 20, 150, 90},
                                 {"Homogeneous", "Horizontal Layer", "Vertical Layer"});
    // The type group box is hidden, but the type is still set from the record and read through
    // RegionType.
    static_cast<QWidget*>(m_typeRegion->parent())->setVisible(false);
    // Homogeneous until WriteControls selects the record's type.
    m_typeRegion->button(0)->setChecked(true);

    m_nbRegionLabel = C::Label(option, "labNbRegion", "Number of region :", {375, 25, 120, 20});
    m_nbRegion = C::Edit(option, "edNbRegion", {495, 25, 50, 20}, nullptr);
    m_nbRegion->setText("1");
    // The arrows run from 1 to SpinnerRegions; UpdateRegionGrid accepts a typed count up to
    // kMaxRegions.
    m_nbRegionUpDown = new CUpDown(option, "updwnNbRegion", m_nbRegion, 1, SpinnerRegions, 1, 1);
    // The filter rebuilds the grid when the count edit loses focus.
    m_nbRegion->installEventFilter(this);
    m_setAllRegion = new QPushButton("Set Element for All Region", option);
    m_setAllRegion->setObjectName("bttnSetAllRegion");
    // Enter moves along the tab order here: no button takes it.
    m_setAllRegion->setAutoDefault(false);
    m_setAllRegion->setGeometry(375, 55, 200, 25);
    m_userDefinedDensity = C::Check(option, "chckbxUserDefinedDensity", "User Defined Density", {375, 88, 200, 20});

    m_grid = new CDialogGrid(option, "strgrdRegion", RowCount, 2, 1, 15);
    m_grid->setGeometry(8, 125, 600, 285);
    m_grid->setMouseTracking(true);
    // Each cell edit is routed to CellEdited, which keeps neighbouring layers contiguous.
    m_grid->setItemDelegate(new CGridEditDelegate(
        m_grid, {}, [this](int row, int column, const QString& text) { CellEdited(row, column, text); }));
}

void TFOptionSpecimen::BuildElectricField()
{
    using C = CDialogControls;
    auto* field = C::Group(this, "grpbxElectricField", "Electric Field", {10, 440, 615, 125});
    m_fieldCompute = C::Check(field, "chckbxElectricFieldCompute", "Compute E field", {10, 22, 150, 20});
    C::Label(field, "labElectricFieldEMax", "EMax (V/nm) :", {10, 55, 90, 20});
    m_fieldEMax = C::Edit(field, "edElectricFieldEMax", {100, 55, 90, 20}, nullptr);
    // The lambda reads the member when Enter is pressed, after this assignment.
    CKeyFilter::Install(m_fieldEMax, CDialogControls::NumberKeys, [this] { MoveFocusOn(m_fieldEMax); });
    C::Label(field, "labElectricFieldZMax", "ZMax (nm) :", {10, 85, 90, 20});
    m_fieldZMax = C::Edit(field, "edElectricFieldZMax", {100, 85, 90, 20}, nullptr);
    CKeyFilter::Install(m_fieldZMax, CDialogControls::NumberKeys, [this] { MoveFocusOn(m_fieldZMax); });
    m_fieldZMaxType = C::RadioGroup(field, "rdgrpElectricFieldZMax", "ZMax", {205, 15, 185, 100},
                                    {"Manual", "Bethe Range", "Kanaya-Okayama Range"});
    m_fieldTrajectory =
        C::RadioGroup(field, "rdgrpElectricFieldTrajectory", "Trajectory Calculation", {400, 15, 205, 100},
                      {"Approximation", "Discrete non-relativistic", "Discrete relativistic"});
    // Defaults until WriteControls selects the record's codes.
    m_fieldZMaxType->button(0)->setChecked(true);
    m_fieldTrajectory->button(0)->setChecked(true);
}

void TFOptionSpecimen::ConnectReactions()
{
    // Each arrow step rebuilds the grid to the count now in the edit.
    connect(m_nbRegionUpDown, &CUpDown::Stepped, this, &TFOptionSpecimen::UpdateRegionGrid);
    // The grid rebuild ends in UpdateCellEditing, so the density row's editability follows the
    // box.
    connect(m_userDefinedDensity, &QCheckBox::toggled, this, &TFOptionSpecimen::UpdateRegionGrid);
    // Only the newly checked button reacts; the one unchecked is ignored.
    connect(m_typeRegion, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            ApplyRegionType(id);
            UpdateRegionGrid();
        }
    });
    // textEdited fires for typing only, not for setText, so WriteControls filling the box moves no
    // boundary.
    for (int i = 0; i < 6; ++i)
        connect(m_box[i], &QLineEdit::textEdited, this, [this, i](const QString& text) { FollowBox(i, text); });
    connect(m_setAllRegion, &QPushButton::clicked, this, &TFOptionSpecimen::EditAllRegionElements);
    // Pressing the "Set Element" row of column c opens the element dialog for region c - 1.
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int row, int column) {
        if (row == RowSetElement && column >= 1)
            EditRegionElements(column - 1);
    });
    // Pointer over the clickable "Set Element" cells, text cursor over editable cells, arrow
    // elsewhere.
    connect(m_grid, &QTableWidget::cellEntered, this, [this](int row, int column) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (column >= 1 && row == RowSetElement)
            shape = Qt::PointingHandCursor;
        else if (IsCellEditable(row, column))
            shape = Qt::IBeamCursor;
        m_grid->viewport()->setCursor(shape);
    });
    connect(m_fieldCompute, &QCheckBox::toggled, this, &TFOptionSpecimen::UpdateElectricFieldControls);
    // Only the checked item triggers a depth computation.
    connect(m_fieldZMaxType, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            ZMaxTypeChanged(id);
    });
}

// Working copies

// The handles answer false when done; the dialog protocol, true.

bool TFOptionSpecimen::CopyRecordIn()
{
    m_specimenHandle.SetOption(*m_specimen);
    return !m_electricFieldHandle.SetOption(*m_electricField);
}

bool TFOptionSpecimen::CopyRecordOut()
{
    // The specimen's result is taken first so both records are copied out, even when one copy
    // fails.
    const bool specimenDone = !m_specimenHandle.GetOption(*m_specimen);
    return !m_electricFieldHandle.GetOption(*m_electricField) && specimenDone;
}

bool TFOptionSpecimen::ResetToDefault()
{
    m_specimenHandle.ResetToDefault();
    return !m_electricFieldHandle.ResetToDefault();
}

bool TFOptionSpecimen::WriteDefaultFile(const std::string& path)
{
    // Both files are written, whatever the first result.
    const bool specimenDone = !m_specimenHandle.WriteOptionFile(path);
    return !m_electricFieldHandle.WriteOptionFile(path) && specimenDone;
}

bool TFOptionSpecimen::ReadDefaultFile(const std::string& path)
{
    // Snapshots: a read that throws restores both handles and rethrows, so no half-read state
    // remains.
    const COptionSpecimenHandle specimen = m_specimenHandle;
    const COptionElectricFieldHandle field = m_electricFieldHandle;
    try {
        m_specimenHandle.ReadOptionFile(path);
        return !m_electricFieldHandle.ReadOptionFile(path);
    } catch (...) {
        m_specimenHandle = specimen;
        m_electricFieldHandle = field;
        throw;
    }
}

// Controls

int TFOptionSpecimen::RegionType() const { return std::max(CDialogControls::SelectedItem(m_typeRegion), 0); }

void TFOptionSpecimen::WriteControls()
{
    const COptionSpecimenHandle& h = m_specimenHandle;
    // Filling the controls is no user action: it triggers no reaction, so
    // the stored regions and their type stay as they are.
    const QSignalBlocker blockType(m_typeRegion);
    // With these blocked, selecting the type and checking the boxes below runs none of the
    // reactions; ApplyRegionType is therefore called by hand.
    const QSignalBlocker blockDensity(m_userDefinedDensity);
    const QSignalBlocker blockCompute(m_fieldCompute);
    const QSignalBlocker blockZMax(m_fieldZMaxType);
    for (int i = 0; i < 6; ++i) {
        m_box[i]->setText(CLocaleNumber::FromReal((h.*BoxFields[i].get)()));
        // The text as shown is the edge that RegionsOnBoxEdge compares boundaries against.
        m_boxShown[i] = m_box[i]->text();
    }
    // The grid is rewritten below, so edge followers found earlier no longer hold.
    ForgetBoxFollowers();
    // Nothing shown from the record counts as typed.
    m_typedBoundaries.clear();
    // A stored type outside 0 to 2 is clamped to the nearest end, e.g. 5 shows as Vertical Layer.
    const int type = std::clamp<int>(h.GetTypeSpecimen(), 0, 2);
    CDialogControls::SelectItem(m_typeRegion, type);
    m_nbRegion->setText(CLocaleNumber::FromInt(h.GetNbRegion()));
    m_userDefinedDensity->setChecked(h.GetUserDefinedDensity());
    ApplyRegionType(type);

    // The grid is brought to the title column first, then to one column per region.
    m_grid->SetColumnCount(1, RegionColumnWidth);
    m_grid->SetColumnCount(h.GetNbRegion() + 1, RegionColumnWidth);
    for (int region = 0; region < h.GetNbRegion(); ++region)
        WriteRegionColumn(region);
    // Titles are written after the columns are set.
    WriteRegionGridTitles();

    const COptionElectricFieldHandle& f = m_electricFieldHandle;
    m_fieldCompute->setChecked(f.GetComputeElectricField());
    m_fieldEMax->setText(CLocaleNumber::FromReal(f.GetEFieldEMax()));
    m_fieldZMax->setText(CLocaleNumber::FromReal(f.GetEFieldZMax()));
    CDialogControls::SelectItem(m_fieldTrajectory, f.GetEFieldTrajectoryCalculationType());
    CDialogControls::SelectItem(m_fieldZMaxType, f.GetEFieldZMaxType());
    // Called directly, since the Compute box's signal is blocked.
    UpdateElectricFieldControls();
    // Editability is set last, once the type and the density box hold their record values.
    UpdateCellEditing();
}

void TFOptionSpecimen::WriteRegionColumn(int region)
{
    // Column 0 holds the titles, so region r sits in column r + 1.
    const int column = region + 1;
    m_grid->SetText(RowNumber, column, QString::number(column));
    // A marker for the clickable row that opens the element dialog.
    m_grid->SetText(RowSetElement, column, "Yes");
    for (const SRegionRow& r : BoundaryRows)
        m_grid->SetText(r.row, column, CLocaleNumber::FromReal((m_specimenHandle.*r.get)(region)));
    WriteRegionSummary(region);
}

// Rows the element dialog can change: count, label and means; refreshed after each dialog.
void TFOptionSpecimen::WriteRegionSummary(int region)
{
    const COptionSpecimenHandle& h = m_specimenHandle;
    const int column = region + 1;
    m_grid->SetText(RowNbElement, column, CLocaleNumber::FromInt(h.GetNbElement(region)));
    m_grid->SetText(RowLabel, column, QString::fromStdString(h.GetLabel(region)));
    for (const SRegionRow& r : MeanRows)
        m_grid->SetText(r.row, column, CLocaleNumber::FromReal((h.*r.get)(region)));
}

void TFOptionSpecimen::WriteRegionGridTitles()
{
    for (int row = 0; row < RowCount; ++row)
        m_grid->SetText(row, 0, RowTitles[row]);
    // The title column is wider than the region columns.
    m_grid->SetColumnWidth(0, 190);
}

// Only the region count controls change; the grid and the stored regions stay as they are.
void TFOptionSpecimen::ApplyRegionType(int type)
{
    // A homogeneous specimen keeps its regions as they are.
    const bool layers = type != 0;
    m_nbRegionLabel->setEnabled(layers);
    m_nbRegion->setEnabled(layers);
    m_nbRegionUpDown->setEnabled(layers);
}

// Type 0 homogeneous and 1 horizontal layers edit Z bounds; type 2 vertical layers edits Y bounds;
// X bounds are never editable. With type 2, Y Min is editable and Z Min is not.
bool TFOptionSpecimen::IsCellEditable(int row, int column) const
{
    if (column < 1)
        return false;
    const int type = RegionType();
    switch (row) {
    case RowNbElement: return true;
    case RowMeanDensity: return m_userDefinedDensity->isChecked();
    case RowZMin:
    case RowZMax: return type == 0 || type == 1;
    case RowYMin:
    case RowYMax: return type == 2;
    default: return false;
    }
}

// Rows above RowXMin (number and "Set Element") are never set editable.
void TFOptionSpecimen::UpdateCellEditing()
{
    for (int column = 1; column < m_grid->columnCount(); ++column)
        for (int row = RowXMin; row < RowCount; ++row)
            m_grid->SetEditable(row, column, IsCellEditable(row, column));
}

void TFOptionSpecimen::UpdateRegionGrid()
{
    std::int32_t count = 0;
    // A count that does not convert is reported at once, and the grid is left as it is.
    if (!CLocaleNumber::ToInt32(m_nbRegion->text(), count)) {
        CFieldErrors("Conversion Error").Fail(m_nbRegion, ConversionMessage("Number of Region"));
        return;
    }
    // e.g. 0 becomes 1, and a count above kMaxRegions becomes kMaxRegions; the edit then shows the
    // clamped count.
    count = std::clamp(count, 1, COptionSpecimenHandle::kMaxRegions);
    m_nbRegion->setText(CLocaleNumber::FromInt(count));
    COptionSpecimenHandle& h = m_specimenHandle;
    const int before = h.GetNbRegion();
    ResizeRegionList(h, count);
    m_grid->SetColumnCount(count + 1, RegionColumnWidth);
    // Columns dropped, and those made anew, hold nothing the user typed.
    std::erase_if(m_typedBoundaries,
                  [kept = std::min(before, count)](const std::pair<int, int>& cell) { return cell.second > kept; });

    // Only new columns take their boundaries from the box: what the user
    // typed into the others stays.
    const int type = RegionType();
    // The box texts as shown, which may not have been read into the handle yet.
    const QString xMin = m_box[0]->text(), xMax = m_box[1]->text(), yMin = m_box[2]->text(), yMax = m_box[3]->text(),
                  zMin = m_box[4]->text(), zMax = m_box[5]->text();
    // Only regions beyond the old count get new cells.
    for (int region = before; region < count; ++region) {
        const int column = region + 1;
        const bool last = region == count - 1;
        m_grid->SetText(RowNumber, column, QString::number(column));
        m_grid->SetText(RowSetElement, column, "Yes");
        m_grid->SetText(RowXMin, column, xMin);
        m_grid->SetText(RowXMax, column, xMax);
        // For layers, the inner boundaries of new regions are left blank (no number), and only the
        // last region takes the box's outer maximum; from 1 to 3 horizontal layers, columns 2 and
        // 3 get no Z Min, column 2 no Z Max, and column 3 the box's Z Max.
        m_grid->SetText(RowYMin, column, type == 2 ? QString() : yMin);
        m_grid->SetText(RowYMax, column, type == 2 ? (last ? yMax : QString()) : yMax);
        m_grid->SetText(RowZMin, column, type == 1 ? QString() : zMin);
        m_grid->SetText(RowZMax, column, type == 1 ? (last ? zMax : QString()) : zMax);
        // Count, label and means come from the handle, which ResizeRegionList has grown.
        WriteRegionSummary(region);
    }
    UpdateCellEditing();
    // Boundaries changed, so followers are searched again on the next box edit.
    ForgetBoxFollowers();
}

void TFOptionSpecimen::CellEdited(int row, int column, const QString& text)
{
    // The text is stored as typed and is converted only when the grid is read.
    m_grid->SetTyping(row, column, text);
    ForgetBoxFollowers();
    // A typed boundary no longer follows the box.
    if (IsBoundaryRow(row))
        m_typedBoundaries.insert({row, column});
    // Layers stay contiguous: a boundary typed is the neighbour's too.
    const int type = RegionType();
    // For a homogeneous specimen both rows are -1, which matches no row, so no neighbour is
    // touched.
    const int maxRow = type == 1 ? RowZMax : type == 2 ? RowYMax : -1;
    const int minRow = type == 1 ? RowZMin : type == 2 ? RowYMin : -1;
    // Horizontal layers: typing Z Max 100 in column 1 sets Z Min of column 2 to 100; typing a Z
    // Min in column 3 sets Z Max of column 2. Column 1 has no left neighbour, hence column >= 2.
    if (row == maxRow && column + 1 < m_grid->columnCount()) {
        m_grid->SetText(minRow, column + 1, text);
        m_typedBoundaries.insert({minRow, column + 1});
    } else if (row == minRow && column >= 2) {
        m_grid->SetText(maxRow, column - 1, text);
        m_typedBoundaries.insert({maxRow, column - 1});
    }
}

void TFOptionSpecimen::FollowBox(int edit, const QString& text)
{
    double value = 0.0;
    // A partial text such as "-" moves nothing.
    if (!CLocaleNumber::ToReal(text, value))
        return;
    // Found once: a boundary that a number typed on the way passes by (an
    // inner layer at -100 while -1000 is typed) does not join.
    std::optional<std::vector<int>>& followers = m_boxFollowers[static_cast<std::size_t>(edit)];
    // Empty after each reset, so followers are found on the first keystroke that converts.
    if (!followers)
        followers = RegionsOnBoxEdge(edit);
    // A boundary that would turn its region over keeps what it last held.
    for (const int region : *followers)
        if (KeepsRegionInOrder(edit, region, value))
            m_grid->SetText(BoundaryRows[edit].row, region + 1, text);
    // Kept as the new edge even when no boundary moved.
    m_boxShown[static_cast<std::size_t>(edit)] = text;
}

std::vector<int> TFOptionSpecimen::RegionsOnBoxEdge(int edit) const
{
    const int row = BoundaryRows[edit].row;
    // Regions present both in the handle and in the grid.
    const int regions = std::min(m_specimenHandle.GetNbRegion(), m_grid->columnCount() - 1);
    std::vector<int> onEdge;
    // A single region follows whatever its value, unless its cell was typed.
    if (regions == 1) {
        if (!m_typedBoundaries.contains({row, 1}))
            onEdge.push_back(0);
        return onEdge;
    }
    double edge = 0.0;
    // A shown edge that does not convert gives no followers.
    if (!CLocaleNumber::ToReal(m_boxShown[static_cast<std::size_t>(edit)], edge))
        return onEdge;
    for (int region = 0; region < regions; ++region) {
        double boundary = 0.0;
        // Exact equality: with the edge at -1000, regions whose X Min reads -1000 follow and one
        // at -100 does not.
        if (CLocaleNumber::ToReal(m_grid->Text(row, region + 1), boundary) && boundary == edge
            && !m_typedBoundaries.contains({row, region + 1}))
            onEdge.push_back(region);
    }
    return onEdge;
}

bool TFOptionSpecimen::KeepsRegionInOrder(int edit, int region, double value) const
{
    // An other bound that is no number yet (an inner layer boundary not
    // typed) holds nothing back.
    double other = 0.0;
    // edit ^ 1 is the other bound on the same axis: Z Min 4 pairs with Z Max 5.
    if (!CLocaleNumber::ToReal(m_grid->Text(BoundaryRows[edit ^ 1].row, region + 1), other))
        return true;
    // An even edit is a minimum and must stay below the maximum: Z Min 50 against Z Max 20 is
    // refused and the cell keeps its text.
    return edit % 2 == 0 ? value < other : value > other;
}

void TFOptionSpecimen::ForgetBoxFollowers()
{
    for (auto& followers : m_boxFollowers)
        followers.reset();
}

bool TFOptionSpecimen::eventFilter(QObject* watched, QEvent* event)
{
    // Only while the count edit is enabled, i.e. for layers.
    if (watched == m_nbRegion && IsLeaving(event) && m_nbRegion->isEnabled())
        UpdateRegionGrid();
    return COptionDialog::eventFilter(watched, event);
}

// Elements

bool TFOptionSpecimen::OpenElementDialog(int region)
{
    std::int32_t count = 0;
    // The count comes from the grid, so a typed count not yet read is used; a count that does not
    // convert opens nothing and returns false.
    if (!CLocaleNumber::ToInt32(m_grid->Text(RowNbElement, region + 1), count))
        return false;
    // Clamped to 1 to kMaxElements.
    TFOptionElement dialog(m_specimenHandle, region, std::clamp(count, 1, COptionSpecimenHandle::kMaxElements),
                           m_userDefinedDensity->isChecked(), this);
    // Modal; the summary row is refreshed after it closes.
    dialog.exec();
    WriteRegionSummary(region);
    return true;
}

void TFOptionSpecimen::EditRegionElements(int region)
{
    // Guards against columns beyond the handle's regions.
    if (region >= 0 && region < m_specimenHandle.GetNbRegion())
        OpenElementDialog(region);
}

void TFOptionSpecimen::EditAllRegionElements()
{
    // Stops at the first region whose count does not convert.
    for (int region = 0; region < m_specimenHandle.GetNbRegion(); ++region)
        if (!OpenElementDialog(region))
            return;
}

// Electric field

void TFOptionSpecimen::UpdateElectricFieldControls()
{
    const bool on = m_fieldCompute->isChecked();
    m_fieldEMax->setEnabled(on);
    // The radio groups' parent group boxes, so their captions are disabled too.
    static_cast<QWidget*>(m_fieldZMaxType->parent())->setEnabled(on);
    static_cast<QWidget*>(m_fieldTrajectory->parent())->setEnabled(on);
    // The depth is typed only when it is not computed.
    m_fieldZMax->setEnabled(on && CDialogControls::SelectedItem(m_fieldZMaxType) == 0);
}

void TFOptionSpecimen::ZMaxTypeChanged(int item)
{
    UpdateElectricFieldControls();
    // Manual: the typed depth is kept and nothing is computed.
    if (item == 0)
        return;
    std::int32_t count = 0;
    SRegion region;
    // Region 1 only, taken from the grid's texts, which may hold typed values not yet read; any
    // cell that does not convert leaves ZMax unchanged.
    if (!CLocaleNumber::ToInt32(m_grid->Text(RowNbElement, 1), count)
        || !CLocaleNumber::ToReal(m_grid->Text(RowMeanDensity, 1), region.MeanDensity)
        || !CLocaleNumber::ToReal(m_grid->Text(RowMeanZ, 1), region.MeanZ)
        || !CLocaleNumber::ToReal(m_grid->Text(RowMeanAtomicMass, 1), region.MeanAtomicMass))
        return;
    // No element beyond the region's list is read.
    const int n = std::clamp(count, 0, m_specimenHandle.GetNbElement(0));
    // Elements are copied from the handle, up to the clamped count.
    region.Element.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        m_specimenHandle.GetElement(0, j, region.Element[static_cast<size_t>(j)]);
    // The depth the run takes for this type at the configuration's energy.
    const double energy_eV = m_simulation->IncidentEnergy;
    QString why;
    try {
        const double depth =
            COptionElectricFieldHandle::FieldDepth_nm(static_cast<std::int8_t>(item), 0.0, region, energy_eV);
        // Only a finite, non-negative depth is shown.
        if (std::isfinite(depth) && depth >= 0.0) {
            m_fieldZMax->setText(CLocaleNumber::FromReal(depth));
            return;
        }
        why = "it is not a finite depth";
    } catch (const CRangeIntegrationError& error) {
        // Only this error becomes a reason; any other exception propagates.
        why = QString::fromStdString(error.what());
    }
    // Nothing computed: the depth stays as it was, typed by hand.
    {
        // Blocked so that going back to Manual does not call this method again.
        const QSignalBlocker block(m_fieldZMaxType);
        CDialogControls::SelectItem(m_fieldZMaxType, 0);
    }
    UpdateElectricFieldControls();
    // Names the range type chosen, with the energy used.
    GenFunctionForm().ShowError("The " + m_fieldZMaxType->button(item)->text() + " of region 1 at "
                                    + CLocaleNumber::FromReal(energy_eV * 0.001) + " keV can not be computed: " + why
                                    + "\nZMax stays as it was, set by hand.",
                                "Electric Field");
}

// Reading

bool TFOptionSpecimen::ReadControls()
{
    CFieldErrors errors("Conversion Error");
    // The box goes first: reading it may rebuild the grid to a new region count before the regions
    // are read.
    ReadBox(errors);
    ReadRegions(errors);
    ReadElectricField(errors);
    // Run after the region values are stored, since it derives from them.
    m_specimenHandle.ComputeAtomicDensities();
    return errors.AllRead();
}

void TFOptionSpecimen::ReadBox(CFieldErrors& errors)
{
    COptionSpecimenHandle& h = m_specimenHandle;
    for (int i = 0; i < 6; ++i) {
        double value = 0.0;
        // Each box edit is read on its own; a failure leaves the handle's old value.
        if (errors.ReadReal(m_box[i], value, ConversionMessage(BoxFields[i].field)))
            (h.*BoxFields[i].set)(value);
    }
    h.SetTypeSpecimen(static_cast<std::int8_t>(RegionType()));
    std::int32_t regions = 0;
    // The grid is rebuilt only when the count differs from the handle's; UpdateRegionGrid reads
    // the edit again and clamps it.
    if (errors.ReadInt32(m_nbRegion, regions, ConversionMessage("Number of Region")) && regions != h.GetNbRegion())
        UpdateRegionGrid();
    h.SetUserDefinedDensity(m_userDefinedDensity->isChecked());
}

// The regions, column by column; the first cell that does not convert is
// reported and ends the grid's reading.
void TFOptionSpecimen::ReadRegions(CFieldErrors& errors)
{
    COptionSpecimenHandle& h = m_specimenHandle;
    for (int region = 0; region < h.GetNbRegion(); ++region) {
        const int column = region + 1;
        // Boundaries are read before the element list is resized, means after.
        if (!ReadRegionRows(errors, false, region))
            return;
        // A count at least 1, and no more than a file may hold before the
        // list is brought to it.
        std::int32_t elements = 0;
        if (!CLocaleNumber::ToInt32(m_grid->Text(RowNbElement, column), elements)) {
            FailCell(errors, RowNbElement, region);
            return;
        }
        const auto* row = COptionSpecimenHandle::RegionTable().Find("NbElement");
        // A count above the file maximum is reported with the file's bounds, and the list is not
        // resized.
        if (elements > row->fileMaximum) {
            COptionSpecimenHandle::SOutsideFileLimits outside;
            outside.key = outside.row = row->key;
            outside.region = region;
            outside.lowest = row->fileMinimum;
            outside.highest = row->fileMaximum;
            FailOutside(errors, outside);
            return;
        }
        // A count below 1 is brought to 1.
        ResizeElementList(h, region, std::max(elements, 1));
        h.SetLabel(region, m_grid->Text(RowLabel, column).toStdString());
        h.SetTotalDensity(region, h.GetTotalDensity(region));
        // Means are read after the resize, so they are stored on the resized region.
        if (!ReadRegionRows(errors, true, region))
            return;
    }
}

bool TFOptionSpecimen::ReadRegionRows(CFieldErrors& errors, bool means, int region)
{
    for (const SRegionRow& r :
         means ? std::span<const SRegionRow>(MeanRows) : std::span<const SRegionRow>(BoundaryRows)) {
        double value = 0.0;
        // The first cell that does not convert stops the read; later rows keep their handle
        // values.
        if (!CLocaleNumber::ToReal(m_grid->Text(r.row, region + 1), value)) {
            FailCell(errors, r.row, region);
            return false;
        }
        (m_specimenHandle.*r.set)(region, value);
    }
    return true;
}

void TFOptionSpecimen::FailCell(CFieldErrors& errors, int row, int region)
{
    // e.g. "X Min (nm) :" becomes "X Min (nm)", reported as "X Min (nm) of the region 2"; the cell
    // is then selected.
    const QString title = QString(RowTitles[row]).remove(" :");
    errors.Fail(m_grid, ConversionMessage(title + " of the region " + QString::number(region + 1)));
    m_grid->setCurrentCell(row, region + 1);
}

// Limits

bool TFOptionSpecimen::RefuseOutsideFileLimits()
{
    CFieldErrors errors("Conversion Error");
    SOptionSpecimen specimen;
    m_specimenHandle.GetOption(specimen);
    // File limits of the specimen come first; the box, regions and field are checked only after
    // they pass.
    if (const auto outside = COptionSpecimenHandle::FindOutsideFileLimits(specimen)) {
        FailOutside(errors, outside);
        return true;
    }
    // The first of these to refuse ends the checks.
    if (RefuseSpecimenBox(errors, specimen) || RefuseRegionTurnedOver(errors, specimen)
        || RefuseUnusableRegion(errors, specimen))
        return true;
    // Starts from the stored record, so any field the handle does not set keeps its stored value.
    SOptionElectricField field = *m_electricField;
    m_electricFieldHandle.GetOption(field);
    const auto* f = COptionElectricFieldHandle::Table().FirstOutOfFileLimits(field);
    if (f == nullptr)
        return false;
    const std::string_view key = f->key;
    // Keys without an edit of their own report with no edit to focus.
    QLineEdit* edit = key == "EFieldEMax" ? m_fieldEMax : key == "EFieldZMax" ? m_fieldZMax : nullptr;
    const QString name = key == "EFieldEMax" ? "EMax" : key == "EFieldZMax" ? "ZMax" : QString::fromUtf8(f->key);
    // The bounds are given in file units.
    errors.FailOutside(edit, name, f->unit.toFile(f->fileMinimum), f->unit.toFile(f->fileMaximum));
    return true;
}

// A region the run cannot start on (region 1 without matter, a derived
// number that is not finite, a range of the distributions that is not),
// which the start of a run refuses too: named
// with its key, its cell selected (the density's, or the region's "Set
// Element" cell).
bool TFOptionSpecimen::RefuseUnusableRegion(CFieldErrors& errors, const SOptionSpecimen& specimen)
{
    const SUnusableRegion unusable = FindUnusableRegion(specimen);
    if (unusable) {
        const SRunCompositionFault& fault = unusable.fault;
        // e.g. "Region 2, key: problem.".
        errors.Fail(m_grid, QString::fromStdString("Region " + std::to_string(unusable.region + 1) + ", " + fault.key
                                                   + ": " + fault.problem + "."));
        // A density fault selects the density cell; anything else selects the region's "Set
        // Element" cell.
        m_grid->setCurrentCell(fault.key == "MeanDensity" ? RowMeanDensity : RowSetElement, unusable.region + 1);
        return true;
    }
    // Range bounds depend on the simulation's settings and are reported against region 1.
    const SOutsideRunBounds range = FindRangeOutsideRunBounds(*m_simulation, specimen);
    if (!range)
        return false;
    errors.Fail(m_grid, QString::fromStdString("Region 1, " + range.m_key + ": " + range.m_problem));
    m_grid->setCurrentCell(range.m_key == "MeanDensity" ? RowMeanDensity : RowSetElement, 1);
    return true;
}

// The specimen's z bounds as the walk takes them, in the words a file and
// the start of a run give, then its x and y bounds in order.
bool TFOptionSpecimen::RefuseSpecimenBox(CFieldErrors& errors, const SOptionSpecimen& specimen)
{
    if (const SSpecimenDepthFault fault = FindSpecimenDepthFault(specimen)) {
        QString problem = QString::fromStdString(fault.problem);
        // Capitalised, since the text begins the message's second line.
        problem[0] = problem[0].toUpper();
        // hZMaxSpecimen names the Z Max edit; any other depth fault the Z Min edit.
        FailBoxEdit(errors, fault.key == "hZMaxSpecimen" ? 5 : 4, problem);
        return true;
    }
    const double bounds[4] = {specimen.hXMinSpecimen, specimen.hXMaxSpecimen, specimen.hYMinSpecimen,
                              specimen.hYMaxSpecimen};
    for (int axis = 0; axis < 2; ++axis)
        if (!(bounds[2 * axis] < bounds[2 * axis + 1])) {
            FailBoxEdit(errors, 2 * axis,
                        TurnedOver("The specimen's", axis, bounds[2 * axis], bounds[2 * axis + 1]));
            return true;
        }
    return false;
}

// The edits the user does not set (a file brought their value) are opened
// for the mending.
void TFOptionSpecimen::FailBoxEdit(CFieldErrors& errors, int edit, const QString& problem)
{
    // Every box edit but Z Min is disabled, so the faulty one is opened for mending.
    m_box[edit]->setEnabled(true);
    errors.Fail(m_box[edit], "Error in the field " + QString(BoxFields[edit].field) + "\n" + problem);
}

// The first region whose box is turned over on an axis, named by its
// minimum's cell; both cells of that axis are opened for the mending.
bool TFOptionSpecimen::RefuseRegionTurnedOver(CFieldErrors& errors, const SOptionSpecimen& specimen)
{
    for (std::size_t region = 0; region < specimen.Region.size(); ++region) {
        const SRegion& r = specimen.Region[region];
        const double bounds[6] = {r.hXMinRegion, r.hXMaxRegion, r.hYMinRegion,
                                  r.hYMaxRegion, r.hZMinRegion, r.hZMaxRegion};
        for (int axis = 0; axis < 3; ++axis) {
            // Equal bounds count as turned over too.
            if (bounds[2 * axis] < bounds[2 * axis + 1])
                continue;
            const int column = static_cast<int>(region) + 1;
            const int minRow = BoundaryRows[2 * axis].row;
            // Both bounds of the axis become editable, even on a row the region type normally
            // locks.
            m_grid->SetEditable(minRow, column, true);
            m_grid->SetEditable(BoundaryRows[2 * axis + 1].row, column, true);
            const QString number = QString::number(column);
            errors.Fail(m_grid,
                        "Error in the field " + QString(RowTitles[minRow]).remove(" :") + " of the region " + number
                            + "\n"
                            + TurnedOver("Region " + number + "'s", axis, bounds[2 * axis], bounds[2 * axis + 1]));
            m_grid->setCurrentCell(minRow, column);
            return true;
        }
    }
    return false;
}

// The specimen's own values name their edit, a region's its cell, an
// element's the region's "Set Element" cell.
void TFOptionSpecimen::FailOutside(CFieldErrors& errors, const COptionSpecimenHandle::SOutsideFileLimits& outside)
{
    // A negative region marks a value of the specimen itself.
    if (outside.region < 0) {
        QLineEdit* edit = outside.key == "NbRegion" ? m_nbRegion : nullptr;
        QString name = outside.key == "NbRegion" ? "Number of Region" : QString::fromStdString(outside.key);
        for (int i = 0; i < 6; ++i)
            if (std::string_view(BoxFields[i].name).substr(2) == outside.key) {
                edit = m_box[i];
                name = BoxFields[i].field;
            }
        errors.FailOutside(edit, name, outside.lowest, outside.highest);
        return;
    }
    const QString region = " of the region " + QString::number(outside.region + 1);
    // An element's value is reported on the region's "Set Element" row.
    const int row = outside.element >= 0 ? RowSetElement : RowOfRegionKey(outside.row);
    const QString name = outside.element >= 0 ? ElementFieldName(outside.row) + " at the element "
                                                    + QString::number(outside.element + 1)
                         : row == RowNumber ? QString::fromUtf8(outside.row)
                                            : QString(RowTitles[row]).remove(" :");
    errors.FailOutside(m_grid, name + region, outside.lowest, outside.highest);
    // Selects the offending cell in the region's column.
    m_grid->setCurrentCell(row, outside.region + 1);
}

void TFOptionSpecimen::ReadElectricField(CFieldErrors& errors)
{
    COptionElectricFieldHandle& f = m_electricFieldHandle;
    f.SetComputeElectricField(m_fieldCompute->isChecked());
    double value = 0.0;
    // value is reused for both edits; each is stored only when it converts.
    if (errors.ReadReal(m_fieldEMax, value, ConversionMessage("EMax")))
        f.SetEFieldEMax(value);
    if (errors.ReadReal(m_fieldZMax, value, ConversionMessage("ZMax")))
        f.SetEFieldZMax(value);
    // The third calculation has no code of its own: the stored one stays.
    const int trajectory = CDialogControls::SelectedItem(m_fieldTrajectory);
    // Items 0 and 1 are stored as their codes.
    if (trajectory == 0 || trajectory == 1)
        f.SetEFieldTrajectoryCalculationType(static_cast<std::int8_t>(trajectory));
    const int zMaxType = CDialogControls::SelectedItem(m_fieldZMaxType);
    // -1 when nothing is selected, which leaves the stored type.
    if (zMaxType >= 0)
        f.SetEFieldZMaxType(static_cast<std::int8_t>(zMaxType));
}
