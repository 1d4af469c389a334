#include "dialogs/TFOptionSimulation.h"

#include "app/CGenFunctionForm.h"
#include "dialogs/CDialogControls.h"
#include "dialogs/CLocaleNumber.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace {

const QString ConversionError = "Conversion Error";

} // namespace

TFOptionSimulation::TFOptionSimulation(SOptionSimulation* option, std::string applicationFolder, bool wizard,
                                       char* status, QWidget* parent)
    : TOptionRecordDialog("Option Simulation", option, std::move(applicationFolder), wizard, status, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    using C = CDialogControls;
    auto* options = C::Group(this, "grpbxOption", "Options", {10, 10, 639, 479});

    m_energy = BuildSeries(options, "Energy", "Incident Energy", 10, "keV");
    m_posX = BuildSeries(options, "PosXInit", "Initial Position in X", 204, "nm");
    m_posY = BuildSeries(options, "PosYInit", "Initial Position in Y", 398, "nm");
    m_energy.multiple->setText("Simulate Multiple Energies");
    m_posX.multiple->setText("Simulate Multiple X");
    m_posY.multiple->setText("Simulate Multiple Y");
    m_energy.start->setText("20");
    m_energy.end->setText("20");
    m_energy.step->setText("5");

    auto moveOn = [](QLineEdit*& edit) { return [&edit] { MoveFocusOn(edit); }; };
    C::Label(options, "labNbElectron", "Number of simulated electron trajectories:", {10, 168, 200, 30}, true);
    m_nbElectron = C::Edit(options, "edNbElectron", {236, 168, 80, 20}, CGenFunctionForm::KeyPressInteger,
                           moveOn(m_nbElectron));
    C::Label(options, "labBeamDiameter", "Diameter of the electron beam (nm):", {10, 202, 200, 20});
    m_beamDiameter = C::Edit(options, "edBeamDiameter", {236, 202, 80, 20}, CGenFunctionForm::KeyPressReal,
                             moveOn(m_beamDiameter));
    C::Label(options, "labBeamCurrent", "Beam Current (A):", {10, 237, 190, 20});
    m_beamCurrent = C::Edit(options, "edBeamCurrent", {231, 236, 85, 21}, CGenFunctionForm::KeyPressReal,
                            moveOn(m_beamCurrent));

    auto* orientation =
        C::Group(options, "grpbxSpecimenOrientation", "Specimen Orientation", {329, 168, 241, 89});
    const QString hint = "In the Microscope coordinates";
    C::Label(orientation, "labBeamTheta", "Tilt Angle (Deg.) :", {10, 20, 100, 20})->setToolTip(hint);
    m_beamTheta = C::Edit(orientation, "edBeamTheta", {120, 20, 40, 20}, CGenFunctionForm::KeyPressNumber,
                          moveOn(m_beamTheta));
    C::Label(orientation, "Label1", "(Tilt)", {170, 20, 50, 20})->setToolTip(hint);
    C::Label(orientation, "labBeamPhi", "Phi Angle (Deg.) :", {10, 50, 100, 20})->setToolTip(hint);
    m_beamPhi = C::Edit(orientation, "edBeamPhi", {120, 50, 40, 20}, CGenFunctionForm::KeyPressNumber,
                        moveOn(m_beamPhi));
    C::Label(orientation, "Label2", "(Rotation)", {170, 50, 66, 20})->setToolTip(hint);
    m_beamTheta->setToolTip(hint);
    m_beamPhi->setToolTip(hint);

    auto* xray = C::Group(options, "grpbxXRayComputation", "X-Ray", {10, 282, 335, 183});
    m_xrayCompute = C::Check(xray, "chckbxXRayCompute", "Compute", {10, 20, 80, 20});
    m_xrayCharacteristic =
        C::Check(xray, "chckbxXRayComputeCharacteristic", "Compute Characteristic", {100, 20, 150, 20});
    m_xrayBackground = C::Check(xray, "chckbxXRayComputeBackground", "Compute Background", {100, 50, 150, 20});
    auto* location = C::Group(xray, "grpbxXRayDetectorLocation", "X-Ray Detector Location", {8, 80, 313, 89});
    C::Label(location, "labAngleTOADetector", "TOA (Deg.) :", {10, 20, 78, 20});
    m_toa = C::Edit(location, "edAngleTOADetector", {90, 20, 40, 20}, CGenFunctionForm::KeyPressNumber, [this] {
        if (UpdateCoupledAngle(true))
            MoveFocusOn(m_toa);
    });
    C::Label(location, "labAngleThetaDetector", "Theta X-Ray (Deg.) :", {140, 20, 116, 20});
    m_thetaDetector =
        C::Edit(location, "edAngleThetaDetector", {258, 20, 40, 20}, CGenFunctionForm::KeyPressNumber, [this] {
            if (UpdateCoupledAngle(false))
                MoveFocusOn(m_thetaDetector);
        });
    C::Label(location, "labAnglePhiDetector", "Phi (Deg.) :", {10, 50, 78, 20});
    m_phiDetector = C::Edit(location, "edAnglePhiDetector", {90, 50, 40, 20}, CGenFunctionForm::KeyPressNumber,
                            moveOn(m_phiDetector));
    m_toa->installEventFilter(this);
    m_thetaDetector->installEventFilter(this);

    for (QCheckBox* box : {m_energy.multiple, m_posX.multiple, m_posY.multiple, m_xrayCompute})
        connect(box, &QCheckBox::toggled, this, &TFOptionSimulation::UpdateControls);

    SetUpFrame({.clientSize = {678, 564}, .panelPosition = {10, 504}, .okIsDefault = false,
                .finishInWizard = false});

    const QList<QWidget*> order = {
        m_beamDiameter, m_nbElectron, m_xrayCompute, m_xrayBackground, m_xrayCharacteristic, m_toa,
        m_thetaDetector, m_phiDetector, m_energy.multiple, m_energy.start, m_energy.end, m_energy.step,
        m_posX.multiple, m_posX.start, m_posX.end, m_posX.step, m_posY.multiple, m_posY.start, m_posY.end,
        m_posY.step, m_beamCurrent, m_beamTheta, m_beamPhi, m_ok, m_cancel, m_saveDefault, m_loadDefault,
        m_next};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

TFOptionSimulation::SSeries TFOptionSimulation::BuildSeries(QWidget* parent, const char* suffix,
                                                            const QString& title, int left,
                                                            const QString& unit)
{
    using C = CDialogControls;
    const QByteArray s(suffix);
    auto* group = C::Group(parent, "grpbx" + s, title, {left, 20, 186, 130});
    SSeries series{};
    series.multiple = C::Check(group, "chckbxMultiple" + s, QString(), {6, 20, 178, 20});
    C::Label(group, "labStart" + s, "Start (" + unit + ") :", {30, 50, 60, 20});
    series.endLabel = C::Label(group, "labEnd" + s, "End (" + unit + ") :", {30, 75, 60, 20});
    series.stepLabel = C::Label(group, "labStep" + s, "Step (" + unit + ") :", {30, 100, 60, 20});
    QLineEdit** targets[3] = {&series.start, &series.end, &series.step};
    const char* names[3] = {"edStart", "edEnd", "edStep"};
    for (int i = 0; i < 3; ++i) {
        auto* edit = C::Edit(group, (names[i] + s).constData(), {100, 50 + 25 * i, 70, 20}, nullptr);
        CKeyFilter::Install(edit, CGenFunctionForm::KeyPressReal, [edit] { MoveFocusOn(edit); });
        *targets[i] = edit;
    }
    series.start->setText("0");
    series.end->setText("0");
    series.step->setText("1");
    return series;
}

bool TFOptionSimulation::eventFilter(QObject* watched, QEvent* event)
{
    if (IsLeaving(event)) {
        if (watched == m_toa)
            UpdateCoupledAngle(true);
        else if (watched == m_thetaDetector)
            UpdateCoupledAngle(false);
    }
    return TOptionRecordDialog::eventFilter(watched, event);
}

bool TFOptionSimulation::UpdateCoupledAngle(bool fromTOA)
{
    QLineEdit* from = fromTOA ? m_toa : m_thetaDetector;
    QLineEdit* to = fromTOA ? m_thetaDetector : m_toa;
    double angle = 0.0;
    if (!CLocaleNumber::ToReal(from->text(), angle))
        return false;
    to->setText(CLocaleNumber::FromReal(90.0 - angle));
    return true;
}

void TFOptionSimulation::UpdateControls()
{
    for (const SSeries* series : {&m_energy, &m_posX, &m_posY}) {
        const bool multiple = series->multiple->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(series->end), static_cast<QWidget*>(series->step),
                           static_cast<QWidget*>(series->endLabel), static_cast<QWidget*>(series->stepLabel)})
            w->setEnabled(multiple);
    }
    const bool xray = m_xrayCompute->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_xrayCharacteristic), static_cast<QWidget*>(m_xrayBackground),
                       static_cast<QWidget*>(m_toa), static_cast<QWidget*>(m_thetaDetector),
                       static_cast<QWidget*>(m_phiDetector)})
        w->setEnabled(xray);
}

bool TFOptionSimulation::ReadControls()
{
    COptionSimulationHandle& h = m_handle;
    bool failed = false;
    QLineEdit* lastFailed = nullptr;
    auto fail = [&](QLineEdit* edit, const QString& text) {
        GenFunctionForm().ShowError(text, ConversionError);
        edit->setFocus();
        lastFailed = edit;
        failed = true;
    };
    auto readReal = [&](QLineEdit* edit, auto setter, const QString& message) {
        double value = 0.0;
        if (CLocaleNumber::ToReal(edit->text(), value))
            (h.*setter)(value);
        else
            fail(edit, message);
    };

    // A series whose step count does not fit a 32-bit count is refused: the
    // runs could not number its points.
    auto seriesFits = [](bool multiple, double start, double end, double step) {
        if (!multiple || !(step > 0.0))
            return true;
        const double count = std::trunc(std::abs(end - start) / step) + 1.0;
        return count <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
    };

    struct SSeriesRead
    {
        const SSeries& controls;
        void (COptionSimulationHandle::*setMulti)(bool);
        void (COptionSimulationHandle::*setStart)(double);
        void (COptionSimulationHandle::*setEnd)(double);
        void (COptionSimulationHandle::*setStep)(double);
        double (COptionSimulationHandle::*getStart)() const;
        double (COptionSimulationHandle::*getEnd)() const;
        double (COptionSimulationHandle::*getStep)() const;
        bool (COptionSimulationHandle::*compute)();
        QString field;
    };
    const SSeriesRead series[] = {
        {m_energy, &COptionSimulationHandle::SetMultiEnergy, &COptionSimulationHandle::SetStartEnergy,
         &COptionSimulationHandle::SetEndEnergy, &COptionSimulationHandle::SetStepEnergy,
         &COptionSimulationHandle::GetStartEnergy, &COptionSimulationHandle::GetEndEnergy,
         &COptionSimulationHandle::GetStepEnergy, &COptionSimulationHandle::ComputeNbStepEnergy,
         "Incident Energy"},
        {m_posX, &COptionSimulationHandle::SetMultiPosXInit, &COptionSimulationHandle::SetStartPosXInit,
         &COptionSimulationHandle::SetEndPosXInit, &COptionSimulationHandle::SetStepPosXInit,
         &COptionSimulationHandle::GetStartPosXInit, &COptionSimulationHandle::GetEndPosXInit,
         &COptionSimulationHandle::GetStepPosXInit, &COptionSimulationHandle::ComputeNbStepPosXInit,
         "Incident PosXInit"},
        {m_posY, &COptionSimulationHandle::SetMultiPosYInit, &COptionSimulationHandle::SetStartPosYInit,
         &COptionSimulationHandle::SetEndPosYInit, &COptionSimulationHandle::SetStepPosYInit,
         &COptionSimulationHandle::GetStartPosYInit, &COptionSimulationHandle::GetEndPosYInit,
         &COptionSimulationHandle::GetStepPosYInit, &COptionSimulationHandle::ComputeNbStepPosYInit,
         "Incident PosYInit"},
    };
    for (const SSeriesRead& s : series) {
        const QString message = "Error in the field " + s.field + "\nTry a numerical value.";
        const bool multiple = s.controls.multiple->isChecked();
        (h.*s.setMulti)(multiple);
        readReal(s.controls.start, s.setStart, message);
        readReal(s.controls.end, s.setEnd, message);
        readReal(s.controls.step, s.setStep, message);
        if (seriesFits(multiple, (h.*s.getStart)(), (h.*s.getEnd)(), (h.*s.getStep)()))
            (h.*s.compute)();
        else
            fail(s.controls.step, "Error in the field " + s.field +
                                      "\nToo many steps: try a larger step.");
    }

    std::int32_t electrons = 0;
    if (!CLocaleNumber::ToInt32(m_nbElectron->text(), electrons))
        fail(m_nbElectron, "Error in the field Number of Electron\nTry a integer value.");
    else if (electrons < 1)
        fail(m_nbElectron, "Error in the field Number of Electron\nTry a value of at least 1.");
    else
        h.SetNbElectron(electrons);

    const QString angleMessage = "\nTry a numerical value.";
    readReal(m_beamDiameter, &COptionSimulationHandle::SetBeamDiameter, "Error in the field Beam Diameter.");
    readReal(m_beamTheta, &COptionSimulationHandle::SetBeamTheta, "Error in the field Tilt Angle" + angleMessage);
    readReal(m_beamPhi, &COptionSimulationHandle::SetBeamPhi, "Error in the field Phi Angle" + angleMessage);
    readReal(m_toa, &COptionSimulationHandle::SetTOA, "Error in the field TOA (Take Off Angle)" + angleMessage);
    readReal(m_thetaDetector, &COptionSimulationHandle::SetAngleThetaDetector,
             "Error in the field TOA (Take Off Angle)" + angleMessage);
    readReal(m_phiDetector, &COptionSimulationHandle::SetAnglePhiDetector,
             "Error in the field Angle Phi Detector" + angleMessage);
    readReal(m_beamCurrent, &COptionSimulationHandle::SetBeamCurrent, "Error in the field Beam Current.");

    h.SetXRayCompute(m_xrayCompute->isChecked());
    h.SetXRayComputeCharacteristic(m_xrayCharacteristic->isChecked());
    h.SetXRayComputeBackground(m_xrayBackground->isChecked());
    if (lastFailed != nullptr)
        lastFailed->setFocus();
    return failed;
}

void TFOptionSimulation::WriteControls()
{
    const COptionSimulationHandle& h = m_handle;
    auto show = [](QLineEdit* edit, double value) { edit->setText(CLocaleNumber::FromReal(value)); };
    m_energy.multiple->setChecked(h.GetMultiEnergy());
    show(m_energy.start, h.GetStartEnergy());
    show(m_energy.end, h.GetEndEnergy());
    show(m_energy.step, h.GetStepEnergy());
    m_posX.multiple->setChecked(h.GetMultiPosXInit());
    show(m_posX.start, h.GetStartPosXInit());
    show(m_posX.end, h.GetEndPosXInit());
    show(m_posX.step, h.GetStepPosXInit());
    m_posY.multiple->setChecked(h.GetMultiPosYInit());
    show(m_posY.start, h.GetStartPosYInit());
    show(m_posY.end, h.GetEndPosYInit());
    show(m_posY.step, h.GetStepPosYInit());
    m_nbElectron->setText(CLocaleNumber::FromInt(h.GetNbElectron()));
    show(m_beamDiameter, h.GetBeamDiameter());
    show(m_beamTheta, h.GetBeamTheta());
    show(m_beamPhi, h.GetBeamPhi());
    show(m_toa, h.GetTOA());
    show(m_thetaDetector, h.GetAngleThetaDetector());
    UpdateCoupledAngle(true);
    show(m_phiDetector, h.GetAnglePhiDetector());
    show(m_beamCurrent, h.GetBeamCurrent());
    m_xrayCompute->setChecked(h.GetXRayCompute());
    m_xrayCharacteristic->setChecked(h.GetXRayComputeCharacteristic());
    m_xrayBackground->setChecked(h.GetXRayComputeBackground());
    UpdateControls();
}
