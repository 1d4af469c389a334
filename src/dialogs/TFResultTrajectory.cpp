/*
 * The constructor builds a Display switch, a trajectory count, a Where group of four radio buttons
 * with ids 0 to 3 (the third with a percentage slider) and a Save in File group. Signals keep the
 * enabled states and the slider caption in step. ReadControls reports a count that does not
 * convert but still stores the other controls. WriteControls fills the controls and then sets the
 * enabled states and caption directly.
 */
#include "dialogs/TFResultTrajectory.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CFieldErrors.h"
#include "dialogs/CLocaleNumber.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

TFResultTrajectory::TFResultTrajectory(SOptionResultTrajectory* option, std::string applicationFolder, bool wizard,
                                       Status* status, QWidget* parent)
    : TOptionRecordDialog("Result Trajectory Option", option, std::move(applicationFolder), wizard, status, parent)
{
    using C = CDialogControls;
    m_display = C::Check(this, "cmbbxDisplayTrajectory", "Display", {10, 10, 70, 20});
    C::Label(this, "lblNbTrajectory", "Number of Trajectory :", {82, 10, 130, 20});
    m_nbTrajectory = C::Edit(this, "edNbTrajectory", {212, 10, 65, 20}, nullptr);
    // The count shown until WriteControls puts in the record's value.
    m_nbTrajectory->setText("200");

    m_where = C::Group(this, "grpbxWhere", "Where", {10, 38, 180, 140});
    m_whereButtons = new QButtonGroup(m_where);
    const char* names[] = {"rdbttnWhereStart", "rdbttnWhereEnd", "rdbttnWherePercentage",
                           "rdbttnWhereConstantInterval"};
    const char* captions[] = {"Start", "End", "At 50%", "At constant Interval"};
    const int widths[] = {60, 60, 62, 160};
    // Button i gets id i, and that id is what ReadControls stores as TrajectoryWhere. The buttons
    // sit at y 20, 50, 80 and 110.
    for (int i = 0; i < 4; ++i)
        m_whereButtons->addButton(C::Radio(m_where, names[i], captions[i], {10, 20 + 30 * i, widths[i], 20}), i);
    m_whereButtons->button(0)->setChecked(true);
    // The "At 50%" button, whose caption follows the slider.
    m_percentageButton = static_cast<QRadioButton*>(m_whereButtons->button(2));
    m_percentage = new QSlider(Qt::Horizontal, m_where);
    m_percentage->setObjectName("trckbrPercentage");
    m_percentage->setGeometry(74, 79, 100, 22);
    m_percentage->setRange(0, 100);
    m_percentage->setValue(50);
    m_percentage->setSingleStep(2);
    m_percentage->setPageStep(20);
    m_percentage->setTickInterval(10);
    m_percentage->setTickPosition(QSlider::NoTicks);

    m_saveInFile =
        C::RadioGroup(this, "rdgrpSaveInFile", "Save in File", {200, 40, 150, 105}, {"None", "Displayed Only"});
    // The button group's parent is taken as its group box, so UpdateDisplayEnabled can disable the
    // whole box.
    m_saveInFileBox = static_cast<QGroupBox*>(m_saveInFile->parent());
    m_saveInFile->button(1)->setChecked(true);

    connect(m_display, &QCheckBox::toggled, this, &TFResultTrajectory::UpdateDisplayEnabled);
    connect(m_whereButtons, &QButtonGroup::idToggled, this, &TFResultTrajectory::UpdatePercentageEnabled);
    connect(m_percentage, &QSlider::valueChanged, this, &TFResultTrajectory::UpdatePercentageCaption);

    SetUpFrame({.clientSize = {371, 251}, .panelPosition = {10, 193}, .wizardWidening = 85});
}

void TFResultTrajectory::UpdatePercentageEnabled() { m_percentage->setEnabled(m_percentageButton->isChecked()); }

void TFResultTrajectory::UpdatePercentageCaption()
{
    // A slider value of 30 gives "At 30%".
    m_percentageButton->setText("At " + QString::number(m_percentage->value()) + "%");
}

void TFResultTrajectory::UpdateDisplayEnabled()
{
    const bool display = m_display->isChecked();
    m_nbTrajectory->setEnabled(display);
    m_saveInFileBox->setEnabled(display);
    m_where->setEnabled(display);
    for (QAbstractButton* button : m_whereButtons->buttons())
        button->setEnabled(display);
    m_percentage->setEnabled(display);
}

bool TFResultTrajectory::ReadControls()
{
    COptionResultTrajectoryHandle& h = m_handle;
    bool read = true;
    h.SetDisplayTrajectory(m_display->isChecked());
    std::int32_t count = 0;
    // On failure the stored count keeps its value and the method returns false.
    if (CFieldErrors("Conversion Error")
            .ReadInt32(m_nbTrajectory, count, "Error in the field Number of Trajectory\nTry a numerical value."))
        h.SetNbTrajectory(count);
    else
        read = false;
    // checkedId is -1 when no button is checked, and the stored Where value is then left as it is.
    const int where = m_whereButtons->checkedId();
    if (where >= 0)
        h.SetTrajectoryWhere(static_cast<std::int8_t>(where));
    // The slider value is stored whatever Where option is chosen.
    h.SetPercentage(m_percentage->value());
    h.SetTrajectorySaveInFile(static_cast<std::int8_t>(CDialogControls::SelectedItem(m_saveInFile)));
    return read;
}

void TFResultTrajectory::WriteControls()
{
    const COptionResultTrajectoryHandle& h = m_handle;
    {
        // The enabled states are set last, from the box alone.
        const QSignalBlocker blocker(m_display);
        m_display->setChecked(h.GetDisplayTrajectory());
    }
    m_nbTrajectory->setText(CLocaleNumber::FromInt(h.GetNbTrajectory()));
    // button() returns null for an id outside 0 to 3, and the checked button then stays as it was.
    if (QAbstractButton* where = m_whereButtons->button(h.GetTrajectoryWhere()))
        where->setChecked(true);
    // Clamped to the slider's range: a stored 150 shows as 100.
    m_percentage->setValue(std::clamp<std::int32_t>(h.GetPercentage(), 0, 100));
    const int save = h.GetTrajectorySaveInFile();
    // A negative value passes -1, and any value from 1 up selects "Displayed Only": 3 gives 1.
    CDialogControls::SelectItem(m_saveInFile, save < 0 ? -1 : std::min(save, 1));
    // Called directly because the blocked signal and unchanged values emit nothing. Display goes
    // last so its states win.
    UpdatePercentageEnabled();
    UpdatePercentageCaption();
    UpdateDisplayEnabled();
}
