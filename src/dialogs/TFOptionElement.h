#pragma once

#include "options/SElement.h"
#include "options/SRegion.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class CDialogGrid;
class COptionSpecimenHandle;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The elements of one region of the specimen dialog's working copy: per
// element its Z, symbol, name, weight and atomic fraction and the table data
// that follow from Z, with the region's totals in the Total column. Typing a
// Z, an exact-case symbol or an English name fills the element; typing a
// weight or atomic fraction converts the other column. Ok refuses, each time
// with a message saying why and what to change, an empty required cell, a
// cell whose text does not convert whole, fractions that do not add up to 1
// at 3 decimals, and a value a configuration file may not hold (an atomic
// number outside 1 to 96 among them); otherwise it writes the region, with
// the totals the Total column shows, into the working copy. Cancel writes
// nothing.
class TFOptionElement : public QDialog
{
    Q_OBJECT

public:
    // count: the element count to edit (at least 1); the region's elements
    // beyond its list start as the default element.
    TFOptionElement(COptionSpecimenHandle& specimen, int regionIndex, int count, bool userDefinedDensity,
                    QWidget* parent = nullptr);

    const std::vector<SElement>& Elements() const { return m_elements; }

private:
    enum Row {
        RowNumber = 0,
        RowZ,
        RowSymbol,
        RowName,
        RowWeightFraction,
        RowAtomicFraction,
        RowDensity,
        RowAtomicMass,
        RowFermiEnergy,
        RowKFermi,
        RowPlasmonEnergy,
        RowJ,
        RowK,
        RowCount
    };

    void Resize(int count);
    void LoadElements(int count);
    void BuildGrid();
    void BuildButtons();
    // The spinner changed the count: the grid follows it.
    void CountStepped();
    void WriteElementGridTitles();
    void WriteControls();
    void WriteTotals(bool afterEdit);
    // The element table's element of atomic number Z into a column, but for
    // the row typed in, which keeps its text.
    void WriteElementData(int column, int Z, int typedRow);
    struct SCell {
        int row;
        int column;
    };
    // Element columns into m_elements; the first cell that does not convert
    // ends the reading and is returned (what was read before it stays).
    std::optional<SCell> ReadElementGrid();
    void CellEdited(int row, int column, const QString& text);
    // True, after the missing-value message, when a required cell is empty.
    bool ValidateControls();
    // The conversion message naming the cell; always true.
    bool RefuseUnreadCell(SCell cell);
    // True, after a message saying what they add up to, when the weight or
    // the atomic fractions do not make 1 at 3 decimals.
    bool RefuseTotalsNotOne();
    // The elements and the region's totals (of totals, the mean values and
    // total fractions) within what a file may hold; otherwise the first that
    // is not is reported, naming its cell, and true.
    bool RefuseOutsideFileLimits(const SRegion& totals);
    void Accept();

    COptionSpecimenHandle& m_specimen;
    int m_regionIndex;
    bool m_userDefinedDensity;
    std::vector<SElement> m_elements;
    QGroupBox* m_group;
    QLineEdit* m_nbElement;
    CDialogGrid* m_grid;
    QFrame* m_panel;
};
