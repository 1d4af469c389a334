#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/SOptionResultDistribution.h"

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;

// Which electron distributions a run computes and with how many channels, in
// three groups (absorbed electrons, energy loss, backscattered electrons),
// each with its switch. Each row's compute flag rides in a hidden check box
// and passes through, except that a count raised from below 2 to 2 or more
// sets it again (a run clears the flag of a distribution with fewer than 2
// channels). The lateral rows take the spatial row's count. A count that
// does not convert gives a plain "Error" box and keeps the dialog open. The
// last wizard page: no Next.
class TFResultDistribution : public TOptionRecordDialog<COptionResultDistributionHandle, SOptionResultDistribution>
{
    Q_OBJECT

public:
    TFResultDistribution(SOptionResultDistribution* option, std::string applicationFolder, bool wizard,
                         Status* status, QWidget* parent = nullptr);

protected:
    bool ReadControls() override;
    void WriteControls() override;
    SOutsideRunBounds FindOutsideRunBounds(const SOptionResultDistribution& record) const override;

private:
    using H = COptionResultDistributionHandle;
    struct SRow {
        int group;         // index into m_switches
        QLineEdit* count;  // the row's own count box, or null
        int countRow;      // the row whose count this one uses
        std::int32_t (H::*getCount)() const;
        void (H::*setCount)(std::int32_t);
        void (H::*setLateralCount)(std::int32_t);  // spatial rows: the lateral count too
        QCheckBox* file;
        QCheckBox* display;
        bool (H::*getFlag)() const;
        void (H::*setFlag)(bool);
    };
    struct SSwitch {
        QCheckBox* box;
        bool (H::*get)() const;
        void (H::*set)(bool);
    };

    // The group and row of the designed tables at index.
    QGroupBox* BuildGroup(int index);
    void AddRow(QGroupBox* box, int index);
    void UpdateGroup(int group);

    std::vector<SSwitch> m_switches;
    std::vector<SRow> m_rows;
    QCheckBox* m_seSwitch;
};
