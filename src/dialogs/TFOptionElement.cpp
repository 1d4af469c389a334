/*
 * Edits one region's element list in a grid dialog over a shared COptionSpecimenHandle. The
 * constructor copies the region's elements, or default elements, into m_elements, builds the grid
 * and buttons, and sizes the grid to the count. Column 0 holds row titles, column 1 the totals,
 * and each element has a column from 2 onward. CountStepped and Resize grow or cut m_elements and
 * rewrite every cell. Each cell edit goes through CellEdited, which fills table data or converts
 * fractions, re-reads the grid and rewrites the totals. Accept runs its checks in order and writes
 * into the handle only after all of them pass.
 */
#include "dialogs/TFOptionElement.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CDialogGrid.h"
#include "dialogs/CFieldErrors.h"
#include "dialogs/CGridEditDelegate.h"
#include "dialogs/CLocaleNumber.h"
#include "dialogs/CUpDown.h"
#include "dialogs/SpecimenLists.h"
#include "forms/CGenFunctionForm.h"
#include "options/COptionSpecimenHandle.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <string_view>
#include <utility>

namespace {

// Highest atomic number an edit accepts for filling a column from the element table; a Z outside 1
// to 96 leaves the column's table data unchanged.
const int LastZ = 96;

QString Real(double value) { return CLocaleNumber::FromReal(value); }

}  // namespace

TFOptionElement::TFOptionElement(COptionSpecimenHandle& specimen, int regionIndex, int count,
                                 bool userDefinedDensity, QWidget* parent)
    : QDialog(parent), m_specimen(specimen), m_regionIndex(regionIndex), m_userDefinedDensity(userDefinedDensity)
{
    setObjectName("FOptionElement");
    CDialogControls::UseDesignFont(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Regions are shown 1-based, so index 0 is titled region 1.
    const QString region = QString::number(regionIndex + 1);
    setWindowTitle("Option element for the region " + region);

    // A count of 0 or less is raised to 1, the spinner's lower bound.
    count = std::max(count, 1);
    // m_elements must be filled before Resize, which resizes it and writes every column from it.
    LoadElements(count);

    m_group = CDialogControls::Group(this, "grpbxElementOption", "Element Option", {10, 10, 611, 271});
    CDialogControls::Label(m_group, "labNbElement", "Number of elements in the region " + region + " :",
                           {10, 20, 260, 20});
    m_nbElement = CDialogControls::Edit(m_group, "edNbElement", {275, 20, 50, 20}, nullptr);
    // The edit is read-only, so only the spinner changes the count, and each step runs
    // CountStepped.
    m_nbElement->setReadOnly(true);
    m_nbElement->setText(CLocaleNumber::FromInt(count));
    auto* upDown =
        new CUpDown(m_group, "updwnNbElement", m_nbElement, 1, COptionSpecimenHandle::kMaxElements, 1, count);
    connect(upDown, &CUpDown::Stepped, this, &TFOptionElement::CountStepped);
    BuildGrid();
    BuildButtons();
    Resize(count);
}

void TFOptionElement::LoadElements(int count)
{
    // The region's own elements, as far as its list holds them; the default
    // element for the rest.
    const int held = m_specimen.GetNbElement(m_regionIndex);
    // Example: with held 2 and count 4, the region's two elements come first, then two default
    // ones; with held 5 and count 3, only the first three are taken.
    for (int k = 0; k < count; ++k) {
        SElement element;
        if (k < held)
            m_specimen.GetElement(m_regionIndex, k, element);
        else
            m_specimen.GetDefaultElement(element);
        m_elements.push_back(element);
    }
}

void TFOptionElement::BuildGrid()
{
    m_grid = new CDialogGrid(m_group, "strgrdElement", RowCount, 0, 2, 15);
    m_grid->setGeometry(10, 50, 591, 211);
    m_grid->setItemDelegate(new CGridEditDelegate(
        m_grid,
        [](int row, int) -> CKeyFilter::Filter {
            // Symbol and name rows take letters only; every other row takes number keys, whether
            // or not the cell is editable.
            if (row == RowSymbol || row == RowName)
                return CGenFunctionForm::KeyPressLetter;
            return CDialogControls::NumberKeys;
        },
        [this](int row, int column, const QString& text) {
            // The typed text is recorded in the cell first, so that CellEdited and its re-reading
            // of the grid see it.
            m_grid->SetTyping(row, column, text);
            CellEdited(row, column, text);
        }));
}

void TFOptionElement::BuildButtons()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName("pnlbttnOptionSimmulation");
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    auto* ok = new QPushButton("Ok", m_panel);
    ok->setObjectName("bttnOk");
    ok->setGeometry(10, 10, 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", m_panel);
    cancel->setObjectName("bttnCancel");
    cancel->setGeometry(95, 10, 75, 25);
    connect(ok, &QPushButton::clicked, this, &TFOptionElement::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFOptionElement::CountStepped()
{
    std::int32_t count = 0;
    // The edit is read-only, so this fails only if the spinner's text cannot be read; the grid is
    // then left as it was.
    if (!CLocaleNumber::ToInt32(m_nbElement->text(), count)) {
        CFieldErrors("Conversion Error").Fail(m_nbElement, "Error in the field Number of Element.");
        return;
    }
    Resize(count);
}

void TFOptionElement::Resize(int count)
{
    // Two fixed columns plus one per element; columns are 80 wide unless set below.
    m_grid->SetColumnCount(count + 2, 80);
    // Wide enough for the bold titles and an unrounded density.
    m_grid->SetColumnWidth(0, 150);
    m_grid->SetColumnWidth(1, 125);
    // Row 0 numbers the element columns from 1: column 2 is element 1.
    for (int column = 2; column < count + 2; ++column)
        m_grid->SetText(RowNumber, column, QString::number(column - 1));
    SElement element;
    m_specimen.GetDefaultElement(element);
    // Growing pads m_elements with default elements, and shrinking drops the last ones along with
    // their edits.
    m_elements.resize(static_cast<size_t>(count), element);
    WriteElementGridTitles();
    // Titles are rewritten after the column change, then every element cell and the totals.
    WriteControls();
}

void TFOptionElement::WriteElementGridTitles()
{
    // clang-format off
    const char* titles[RowCount] = {"",          "Z", "Symbol", "Name", "Weight Fraction", "Atomic Fraction",
                                    "Density (g/cm^3)", "Atomic Mass (g/mol)", "Fermi Energy", "k Fermi",
                                    "Plasmon Energy", "J", "K"};
    // clang-format on
    for (int row = 0; row < RowCount; ++row)
        m_grid->SetText(row, 0, titles[row]);
    m_grid->SetText(RowNumber, 1, "Total");
}

void TFOptionElement::WriteControls()
{
    // More than five element columns make the grid 229 high instead of 211, and the group, panel
    // and dialog follow. With 211 the group is 271 high, the panel sits at 301 and the dialog is
    // 366 high.
    const int gridHeight = m_elements.size() > 5 ? 229 : 211;
    m_grid->resize(m_grid->width(), gridHeight);
    m_group->resize(m_group->width(), gridHeight + 60);
    const int panelTop = m_group->height() + 30;
    m_panel->setGeometry(10, panelTop, 350, 45);
    setFixedSize(631, panelTop + 65);

    for (size_t k = 0; k < m_elements.size(); ++k) {
        const SElement& e = m_elements[k];
        const int column = static_cast<int>(k) + 2;
        m_grid->SetText(RowZ, column, CLocaleNumber::FromInt(e.Z));
        m_grid->SetText(RowSymbol, column, QString::fromStdString(e.Symbol));
        m_grid->SetText(RowName, column, QString::fromStdString(e.Name));
        // clang-format off
        const double values[] = {e.WeightFraction, e.AtomicFraction, e.Density, e.AtomicMass,
                                 e.FermiEnergy,    e.kFermi,         e.PlasmonEnergy, e.J, e.K};
        // clang-format on
        for (int i = 0; i < 9; ++i)
            m_grid->SetText(RowWeightFraction + i, column, Real(values[i]));
        // Only Z, symbol, name and the two fractions are editable, plus density when the density
        // is user defined; the table data rows stay read-only.
        for (int row = RowZ; row < RowCount; ++row)
            m_grid->SetEditable(row, column,
                                row <= RowAtomicFraction || (row == RowDensity && m_userDefinedDensity));
    }
    // Totals are shown unrounded here; CellEdited shows them rounded.
    WriteTotals(false);
}

void TFOptionElement::WriteTotals(bool afterEdit)
{
    const auto& e = m_elements;
    // The mean Z keeps its decimals (carbon and nitrogen: 6.5).
    m_grid->SetText(RowZ, 1, Real(COptionSpecimenHandle::ComputeMeanZ(e)));
    m_grid->SetText(RowSymbol, 1, QString::fromStdString(COptionSpecimenHandle::JoinElementSymbols(e)));
    const double weight = COptionSpecimenHandle::ComputeTotalWeightFraction(e);
    const double atomic = COptionSpecimenHandle::ComputeTotalAtomicFraction(e);
    // After an edit, the fraction totals are rounded to 3 decimals and the rounded mixture density
    // is used, so a weight total of 0.99996 shows as 1. Otherwise the full values are shown.
    m_grid->SetText(RowWeightFraction, 1, Real(afterEdit ? CGenFunctionForm::RoundDecimal(weight, 3) : weight));
    m_grid->SetText(RowAtomicFraction, 1, Real(afterEdit ? CGenFunctionForm::RoundDecimal(atomic, 3) : atomic));
    m_grid->SetText(RowDensity, 1,
                    Real(afterEdit ? COptionSpecimenHandle::ComputeMixtureDensity(e)
                                   : COptionSpecimenHandle::ComputeMixtureDensityUnrounded(e)));
    m_grid->SetText(RowAtomicMass, 1, Real(COptionSpecimenHandle::ComputeMeanAtomicMass(e)));
}

void TFOptionElement::WriteElementData(int column, int Z, int typedRow)
{
    // The element table's values, as the reading of a file fills them in.
    const SElement e = COptionSpecimenHandle::MakeTableElement(Z, 0.0);
    const std::pair<int, QString> texts[] = {{RowZ, CLocaleNumber::FromInt(Z)},
                                             {RowSymbol, QString::fromStdString(e.Symbol)},
                                             {RowName, QString::fromStdString(e.Name)}};
    // The typed row is skipped, so the user's text stays in its cell in the case it was typed.
    for (const auto& [row, text] : texts)
        if (row != typedRow)
            m_grid->SetText(row, column, text);
    // The seven rows from RowDensity to RowK are consecutive in the Row enum, in this array's
    // order.
    const double values[] = {e.Density, e.AtomicMass, e.FermiEnergy, e.kFermi, e.PlasmonEnergy, e.J, e.K};
    for (int i = 0; i < 7; ++i)
        m_grid->SetText(RowDensity + i, column, Real(values[i]));
}

std::optional<TFOptionElement::SCell> TFOptionElement::ReadElementGrid()
{
    // Reading stops where either m_elements or the grid's element columns end, so neither is
    // indexed past its size.
    const size_t n = std::min(m_elements.size(), static_cast<size_t>(m_grid->columnCount() - 2));
    for (size_t k = 0; k < n; ++k) {
        SElement& e = m_elements[k];
        const int column = static_cast<int>(k) + 2;
        // Elements before the failing cell, and the failing element's fields before it, have
        // already been overwritten.
        if (!CLocaleNumber::ToInt32(m_grid->Text(RowZ, column), e.Z))
            return SCell{RowZ, column};
        e.Symbol = m_grid->Text(RowSymbol, column).toStdString();
        e.Name = m_grid->Text(RowName, column).toStdString();
        // clang-format off
        double* targets[] = {&e.WeightFraction, &e.AtomicFraction, &e.Density, &e.AtomicMass,
                             &e.FermiEnergy,    &e.kFermi,         &e.PlasmonEnergy, &e.J, &e.K};
        // clang-format on
        for (int i = 0; i < 9; ++i)
            if (!CLocaleNumber::ToReal(m_grid->Text(RowWeightFraction + i, column), *targets[i]))
                return SCell{RowWeightFraction + i, column};
    }
    return std::nullopt;
}

void TFOptionElement::CellEdited(int row, int column, const QString& text)
{
    // An emptied cell triggers no lookup, no re-read and no totals.
    if (text.isEmpty())
        return;
    int Z = 0;
    switch (row) {
    case RowZ: {
        std::int32_t typed = 0;
        if (!CLocaleNumber::ToInt32(text, typed))
            return;
        Z = typed;
        // Z from 1 to 96 fills the column from the table; any other number leaves it, but the grid
        // is still re-read below.
        if (Z >= 1 && Z <= LastZ)
            WriteElementData(column, Z, row);
        break;
    }
    case RowSymbol:
    case RowName:
        // A symbol or a name in any letter case, as the reading of a file takes it.
        Z = row == RowSymbol ? COptionSpecimenHandle::FindZBySymbol(text.toStdString())
                             : COptionSpecimenHandle::FindZByName(text.toStdString());
        // Only a Z from 1 to 96 fills the column; otherwise the typed text stays and the rest of
        // the column is unchanged.
        if (Z >= 1 && Z <= LastZ)
            WriteElementData(column, Z, row);
        break;
    case RowWeightFraction:
    case RowAtomicFraction: {
        // The grid is read first so the conversion uses every fraction as now typed. The other
        // fraction row of each column is then overwritten with the computed value.
        ReadElementGrid();
        const bool fromWeight = row == RowWeightFraction;
        if (fromWeight)
            COptionSpecimenHandle::ComputeAtomicFractions(m_elements);
        else
            COptionSpecimenHandle::ComputeWeightFractions(m_elements);
        for (size_t k = 0; k < m_elements.size(); ++k)
            m_grid->SetText(fromWeight ? RowAtomicFraction : RowWeightFraction, static_cast<int>(k) + 2,
                            Real(fromWeight ? m_elements[k].AtomicFraction : m_elements[k].WeightFraction));
        break;
    }
    default: break;
    }
    // Read again so that m_elements holds the cells written above before the totals are computed
    // from it.
    ReadElementGrid();
    WriteTotals(true);
}

bool TFOptionElement::ValidateControls()
{
    const struct {
        int row;
        const char* field;
    } required[] = {{RowZ, "Z"},
                    {RowWeightFraction, "Weight Fraction"},
                    {RowAtomicFraction, "Atomic Fraction"},
                    {RowDensity, "Density"}};
    // Each element column is scanned in turn for its Z, both fractions and density. The first
    // empty cell is reported with its 1-based element number, and true means Accept must stop.
    for (int column = 2; column < m_grid->columnCount(); ++column) {
        for (const auto& cell : required) {
            if (m_grid->Text(cell.row, column).isEmpty()) {
                GenFunctionForm().ShowMessage(QString("Missing Value in the field ") + cell.field
                                                  + " at the element " + QString::number(column - 1),
                                              "Error", CMessageBox::Icon::Exclamation);
                m_grid->setFocus();
                return true;
            }
        }
    }
    return false;
}

bool TFOptionElement::RefuseUnreadCell(SCell cell)
{
    const QString text = m_grid->Text(cell.row, cell.column);
    // The row's title without its unit.
    const QString name = m_grid->Text(cell.row, 0).section(" (", 0, 0);
    CFieldErrors("Conversion Error")
        .Fail(m_grid, "Error in the field " + name + " at the element " + QString::number(cell.column - 1) + "\n"
                          + CLocaleNumber::ConversionHint(text));
    m_grid->setCurrentCell(cell.row, cell.column);
    return true;
}

bool TFOptionElement::RefuseTotalsNotOne()
{
    // Each total to 3 decimals, as the Total column shows it after an edit.
    const struct {
        double total;
        int row;
        const char* name;
    } totals[] = {
        {COptionSpecimenHandle::ComputeTotalWeightFraction(m_elements), RowWeightFraction, "weight"},
        {COptionSpecimenHandle::ComputeTotalAtomicFraction(m_elements), RowAtomicFraction, "atomic"},
    };
    for (const auto& t : totals) {
        // Rounding the difference to 3 decimals accepts totals such as 0.9996 or 1.0004 and
        // refuses 0.998.
        if (CGenFunctionForm::RoundDecimal(t.total - 1.0, 3) == 0.0)
            continue;
        // Weight is checked before atomic and only the first failure is reported, with the cursor
        // on that row at element 1.
        GenFunctionForm().ShowError(QString("The ") + t.name + " fractions add up to " + Real(t.total)
                                        + ", not 1.\nChange them so that they add up to 1.",
                                    "Error");
        m_grid->setFocus();
        m_grid->setCurrentCell(t.row, 2);
        return true;
    }
    return false;
}

void TFOptionElement::Accept()
{
    // Every refusal says why: an empty cell, a cell that does not convert,
    // fractions that do not add up to 1, a value no file may hold.
    if (ValidateControls())
        return;
    // This read fills m_elements, so the totals check and the file limits see the grid as typed.
    if (const auto unread = ReadElementGrid()) {
        RefuseUnreadCell(*unread);
        return;
    }
    if (RefuseTotalsNotOne())
        return;
    SRegion totals;
    // Totals come from the Total column's text as last shown, so the region gets the values
    // displayed there. A total that does not convert ends Accept with the dialog still open.
    if (!CLocaleNumber::ToReal(m_grid->Text(RowZ, 1), totals.MeanZ)
        || !CLocaleNumber::ToReal(m_grid->Text(RowWeightFraction, 1), totals.TotalWeightFraction)
        || !CLocaleNumber::ToReal(m_grid->Text(RowAtomicFraction, 1), totals.TotalAtomicFraction)
        || !CLocaleNumber::ToReal(m_grid->Text(RowDensity, 1), totals.MeanDensity)
        || !CLocaleNumber::ToReal(m_grid->Text(RowAtomicMass, 1), totals.MeanAtomicMass))
        return;
    if (RefuseOutsideFileLimits(totals))
        return;
    const int region = m_regionIndex;
    const int count = static_cast<int>(m_elements.size());
    // The handle's element list is brought to the count first, so each SetElement below has a
    // slot.
    ResizeElementList(m_specimen, region, count);
    // The region's label is the joined symbols shown in the Total column.
    m_specimen.SetLabel(region, m_grid->Text(RowSymbol, 1).toStdString());
    m_specimen.SetTotalWeightFraction(region, totals.TotalWeightFraction);
    m_specimen.SetTotalAtomicFraction(region, totals.TotalAtomicFraction);
    m_specimen.SetMeanDensity(region, totals.MeanDensity);
    m_specimen.SetMeanZ(region, totals.MeanZ);
    m_specimen.SetMeanAtomicMass(region, totals.MeanAtomicMass);
    for (int k = 0; k < count; ++k)
        m_specimen.SetElement(region, k, m_elements[k]);
    accept();
}

bool TFOptionElement::RefuseOutsideFileLimits(const SRegion& totals)
{
    // The region as Ok would leave it; its other values are not this
    // dialog's and stand in as the default region's.
    SRegion region;
    // Starting from the default region means only the totals and elements set below come from this
    // dialog.
    m_specimen.GetDefaultRegion(region);
    region.MeanZ = totals.MeanZ;
    region.TotalWeightFraction = totals.TotalWeightFraction;
    region.TotalAtomicFraction = totals.TotalAtomicFraction;
    region.MeanDensity = totals.MeanDensity;
    region.MeanAtomicMass = totals.MeanAtomicMass;
    region.NbElement = static_cast<std::int32_t>(m_elements.size());
    region.Element = m_elements;
    const auto outside = COptionSpecimenHandle::FindOutsideFileLimits(region, m_regionIndex);
    if (!outside)
        return false;
    // An element's value names its cell, a total the Total column's.
    // clang-format off
    static const std::pair<std::string_view, int> rows[] = {
        {"Z_", RowZ},           {"WeightFraction_", RowWeightFraction}, {"AtomicFraction_", RowAtomicFraction},
        {"Density_", RowDensity}, {"AtomicMass_", RowAtomicMass},      {"FermiEnergy_", RowFermiEnergy},
        {"kFermi_", RowKFermi}, {"PlasmonEenrgy_", RowPlasmonEnergy},  {"J_", RowJ},
        {"K_", RowK},           {"MeanZ", RowZ},                       {"TotalWeightFraction", RowWeightFraction},
        {"TotalAtomicFraction", RowAtomicFraction}, {"MeanDensity", RowDensity}, {"MeanAtomicMass", RowAtomicMass},
    };
    // clang-format on
    int row = RowNumber;
    // A reported key not in the table leaves the cursor row at RowNumber.
    for (const auto& [key, r] : rows)
        if (key == outside.row)
            row = r;
    // An element's value is named by ElementFieldName with its 1-based number (element index 0
    // shows "at the element 1"); a total is named by "Total" and its row title.
    const QString name = outside.element >= 0 ? ElementFieldName(outside.row) + " at the element "
                                                    + QString::number(outside.element + 1)
                                              : "Total " + m_grid->Text(row, 0);
    CFieldErrors("Conversion Error").FailOutside(m_grid, name, outside.lowest, outside.highest);
    // Element index k is grid column k + 2, and totals select column 1.
    m_grid->setCurrentCell(row, outside.element >= 0 ? outside.element + 2 : 1);
    return true;
}
