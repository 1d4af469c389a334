#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/SOptionResultTrajectory.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSlider;

// Which trajectories a run keeps: whether any, how many, from where in the
// run (start, end, from a percentage on, at a constant interval) and whether
// they are written to files. The handle's setters bring every value into its
// range; a count that does not convert shows no message, the focus goes to it.
class TFResultTrajectory : public TOptionRecordDialog<COptionResultTrajectoryHandle, SOptionResultTrajectory>
{
    Q_OBJECT

public:
    TFResultTrajectory(SOptionResultTrajectory* option, std::string applicationFolder, bool wizard, Status* status,
                       QWidget* parent = nullptr);

protected:
    bool ReadControls() override;
    void WriteControls() override;

private:
    void UpdatePercentageEnabled();
    void UpdatePercentageCaption();
    void UpdateDisplayEnabled();

    QCheckBox* m_display;
    QLineEdit* m_nbTrajectory;
    QGroupBox* m_where;
    QButtonGroup* m_whereButtons;
    QRadioButton* m_percentageButton;
    QSlider* m_percentage;
    QButtonGroup* m_saveInFile;
    QGroupBox* m_saveInFileBox;
};
