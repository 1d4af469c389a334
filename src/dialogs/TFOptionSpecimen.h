#pragma once

#include "dialogs/COptionDialog.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"

#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CDialogGrid;
class CFieldErrors;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CUpDown;

// The specimen and the electric field inside it. The specimen: its box, its
// regions (one grid column each: boundaries, element count, label, density
// and means), each region's elements through the element dialog, and whether
// the user gives the densities. The region type (homogeneous, horizontal or
// vertical layers) has no visible control: it comes from the configuration
// and is kept. The field: its strength and the depth over which it acts,
// typed or taken from the Bethe or Kanaya-Okayama range of the first region at
// the incident energy. Ok is not the default button: Enter moves along the tab
// order.
//
// Invariant of the working copy: NbRegion is the length of the region list and
// each region's NbElement the length of its element list. A count typed into
// the grid's element row takes effect when the controls are read.
//
// The walk takes the specimen's box and fills it with region 1's composition,
// so the grid shows the box as it is being typed: the region boundaries that
// lie on an edge of the box (equal to it when the edit starts) follow that
// edge's edit with every number typed, and the one region of a specimen of
// one region follows whatever it held. A text that is no number yet moves
// nothing. What the file holds is shown as it stands until the box is edited.
// Following never turns a region over and never overwrites the user's
// typing: a boundary follows only to a number on the right side of the
// region's other bound on that axis (below its maximum, above its minimum),
// else it keeps what it last held; and a boundary typed into the grid (or
// copied there to keep layers contiguous) is the user's and follows no edge.
//
// Ok refuses, naming the field: a specimen whose z bounds the walk cannot
// take (FindSpecimenDepthFault, the words a file and the start of a run
// give), and any box, the specimen's or a region's, whose minimum is not
// below its maximum on an axis. A refused box edit or region cell that is
// not the user's to set (a file brought it) is opened for editing, so that
// it can be mended.
class TFOptionSpecimen : public COptionDialog
{
    Q_OBJECT

public:
    enum GridRow {
        RowNumber = 0,
        RowSetElement,
        RowXMin,
        RowXMax,
        RowYMin,
        RowYMax,
        RowZMin,
        RowZMax,
        RowNbElement,
        RowLabel,
        RowMeanDensity,
        RowMeanZ,
        RowMeanAtomicMass,
        RowTotalWeightFraction,
        RowTotalAtomicFraction,
        RowCount
    };

    TFOptionSpecimen(SOptionSpecimen* specimen, SOptionElectricField* electricField,
                     const SOptionSimulation* simulation, std::string applicationFolder, bool wizard, Status* status,
                     QWidget* parent = nullptr);

    // The element dialog of one region, or of every region in turn.
    void EditRegionElements(int region);
    void EditAllRegionElements();

protected:
    bool ReadControls() override;
    // Every value of both working copies within what a file may hold.
    bool RefuseOutsideFileLimits() override;
    void WriteControls() override;
    bool CopyRecordIn() override;
    bool CopyRecordOut() override;
    bool ResetToDefault() override;
    bool WriteDefaultFile(const std::string& path) override;
    bool ReadDefaultFile(const std::string& path) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int RegionType() const;
    bool IsCellEditable(int row, int column) const;
    void UpdateCellEditing();
    void UpdateRegionGrid();
    void WriteRegionColumn(int region);
    void WriteRegionSummary(int region);
    void WriteRegionGridTitles();
    void ApplyRegionType(int type);
    void UpdateElectricFieldControls();
    void ZMaxTypeChanged(int item);
    void CellEdited(int row, int column, const QString& text);
    // Box edit i (the order of the boundary rows) was typed into.
    void FollowBox(int edit, const QString& text);
    std::vector<int> RegionsOnBoxEdge(int edit) const;
    // Whether boundary edit of region, moved to value, keeps the region in
    // order on that axis.
    bool KeepsRegionInOrder(int edit, int region, double value) const;
    void ForgetBoxFollowers();
    bool OpenElementDialog(int region);

    void BuildBox(QWidget* option);
    void BuildRegionControls(QWidget* option);
    void BuildElectricField();
    void ConnectReactions();

    void ReadBox(CFieldErrors& errors);
    void ReadRegions(CFieldErrors& errors);
    // The boundary rows or the mean rows of a region; false after reporting
    // the first cell that does not convert.
    bool ReadRegionRows(CFieldErrors& errors, bool means, int region);
    void FailCell(CFieldErrors& errors, int row, int region);
    void FailOutside(CFieldErrors& errors, const COptionSpecimenHandle::SOutsideFileLimits& outside);
    bool RefuseUnusableRegion(CFieldErrors& errors, const SOptionSpecimen& specimen);
    bool RefuseSpecimenBox(CFieldErrors& errors, const SOptionSpecimen& specimen);
    bool RefuseRegionTurnedOver(CFieldErrors& errors, const SOptionSpecimen& specimen);
    void FailBoxEdit(CFieldErrors& errors, int edit, const QString& problem);
    void ReadElectricField(CFieldErrors& errors);

    COptionSpecimenHandle m_specimenHandle;
    COptionElectricFieldHandle m_electricFieldHandle;
    SOptionSpecimen* m_specimen;
    SOptionElectricField* m_electricField;
    const SOptionSimulation* m_simulation;

    std::array<QLineEdit*, 6> m_box{};
    // The last number each box edit showed, and the regions that follow it
    // while it is typed into (found at the first number typed, forgotten when
    // the grid changes otherwise).
    std::array<QString, 6> m_boxShown;
    std::array<std::optional<std::vector<int>>, 6> m_boxFollowers;
    // The boundary cells (row, column) typed into the grid since the
    // controls were written.
    std::set<std::pair<int, int>> m_typedBoundaries;
    QButtonGroup* m_typeRegion;
    QLabel* m_nbRegionLabel;
    QLineEdit* m_nbRegion;
    CUpDown* m_nbRegionUpDown;
    QPushButton* m_setAllRegion;
    QCheckBox* m_userDefinedDensity;
    CDialogGrid* m_grid;
    QCheckBox* m_fieldCompute;
    QLineEdit* m_fieldEMax;
    QLineEdit* m_fieldZMax;
    QButtonGroup* m_fieldZMaxType;
    QButtonGroup* m_fieldTrajectory;
};
