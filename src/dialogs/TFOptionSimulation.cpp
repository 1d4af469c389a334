/*
 * Builds and runs the simulation options dialog: three series boxes (energy, X, Y) are built from
 * one table of designs whose member pointers reach the handle's accessors, followed by the beam,
 * orientation and X-ray controls. WriteControls fills the controls from m_handle. ReadControls
 * writes them back through CFieldErrors, which records each edit that fails and lets the rest
 * still be read. The five angles are shown in degrees, and the text shown for each is remembered,
 * so an angle left untouched keeps its exact radians on Ok. The take-off angle and theta edits are
 * coupled: Enter in one, or leaving it, rewrites the other.
 */
#include "dialogs/TFOptionSimulation.h"

#include "dialogs/CDialogControls.h"
#include "dialogs/CFieldErrors.h"
#include "dialogs/CLocaleNumber.h"
#include "forms/CGenFunctionForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <tuple>
#include <utility>
#include <limits>

namespace {

using H = COptionSimulationHandle;

// One series (energy, X or Y): its box and its accessors.
struct SSeriesDesign {
    // Appended to the object names of the series' controls, giving e.g. "grpbxEnergy" or
    // "edStartEnergy".
    const char* suffix;
    const char* title;
    // X of the box inside the options group; the boxes are 186 wide and sit 194 apart (10, 204,
    // 398).
    int left;
    const char* unit;
    const char* multipleCaption;
    const char* field;  // the field named in messages
    // Whether the series holds several values; when false only the start is a value and the end
    // and step edits are disabled.
    bool (H::*getMulti)() const;
    void (H::*setMulti)(bool);
    double (H::*getStart)() const;
    void (H::*setStart)(double);
    double (H::*getEnd)() const;
    void (H::*setEnd)(double);
    double (H::*getStep)() const;
    void (H::*setStep)(double);
    // Called after a read only when SeriesFits accepts the three values; its result is not used.
    bool (H::*computeNbStep)();
};
// clang-format off
const SSeriesDesign SeriesDesigns[3] = {
    {"Energy", "Incident Energy", 10, "keV", "Simulate Multiple Energies", "Incident Energy", &H::GetMultiEnergy,
     &H::SetMultiEnergy, &H::GetStartEnergy, &H::SetStartEnergy, &H::GetEndEnergy, &H::SetEndEnergy,
     &H::GetStepEnergy, &H::SetStepEnergy, &H::ComputeNbStepEnergy},
    {"PosXInit", "Initial Position in X", 204, "nm", "Simulate Multiple X", "Incident PosXInit",
     &H::GetMultiPosXInit, &H::SetMultiPosXInit, &H::GetStartPosXInit, &H::SetStartPosXInit, &H::GetEndPosXInit,
     &H::SetEndPosXInit, &H::GetStepPosXInit, &H::SetStepPosXInit, &H::ComputeNbStepPosXInit},
    {"PosYInit", "Initial Position in Y", 398, "nm", "Simulate Multiple Y", "Incident PosYInit",
     &H::GetMultiPosYInit, &H::SetMultiPosYInit, &H::GetStartPosYInit, &H::SetStartPosYInit, &H::GetEndPosYInit,
     &H::SetEndPosYInit, &H::GetStepPosYInit, &H::SetStepPosYInit, &H::ComputeNbStepPosYInit},
};
// clang-format on

// A series whose step count does not fit a 32-bit count is refused: the runs
// could not number its points.
bool SeriesFits(bool multiple, double start, double end, double step)
{
    // Only a multiple series with a usable step is counted: a single value, a zero step (which
    // would divide to infinity) or a NaN step passes here.
    if (!multiple || step == 0.0 || std::isnan(step))
        return true;
    // Points from start to end, ends included: start 0, end 10, step 3 gives trunc(3.33) + 1 = 4
    // points (0, 3, 6, 9); a tiny step can give infinity, which the comparison below refuses.
    const double count = std::trunc(std::abs((end - start) / step)) + 1.0;
    // 2147483647 is exactly representable as a double, so the comparison is exact at the boundary.
    return count <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

// An angle the record holds in radians, in degrees as the dialog's other
// numbers are shown: up to 15 significant digits, so that the noise of the
// conversion does not show (30, not 30.000000000000004). Radians of six
// significant digits, as a simulation file keeps them, as the degrees they
// stand for (0.610865 is 35, not 34.999986352259).
QString AngleText(double radians)
{
    // Formatting with 15 digits and parsing back rounds the degrees before FromReal writes them in
    // the locale's form, so FromReal never sees the conversion's last-digit noise.
    return CLocaleNumber::FromReal(QString::number(H::DegreesOfSixDigitRadians(radians), 'g', 15).toDouble());
}

}  // namespace

// m_detector is kept only as a pointer; it is read later by FindOutsideRunBounds and must outlive
// the dialog when given.
TFOptionSimulation::TFOptionSimulation(SOptionSimulation* option, std::string applicationFolder, bool wizard,
                                       Status* status, QWidget* parent, const SOptionXRayDetector* detector)
    : TOptionRecordDialog("Option Simulation", option, std::move(applicationFolder), wizard, status, parent),
      m_detector(detector)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* options = CDialogControls::Group(this, "grpbxOption", "Options", {10, 10, 639, 479});
    // Series() and SeriesDesigns share the index order energy, X, Y, so box i is built from design
    // i into the matching member.
    for (int i = 0; i < 3; ++i)
        *Series()[i] = BuildSeries(options, i);
    // The energy series starts at 20, 20, 5 rather than the 0, 0, 1 BuildSeries gives every
    // series.
    m_energy.start->setText("20");
    m_energy.end->setText("20");
    m_energy.step->setText("5");
    BuildBeam(options);
    BuildOrientation(options);
    BuildXRay(options);

    // toggled only fires on a change, so WriteControls also calls UpdateControls itself after
    // setting the boxes.
    for (QCheckBox* box : {m_energy.multiple, m_posX.multiple, m_posY.multiple, m_xrayCompute})
        connect(box, &QCheckBox::toggled, this, &TFOptionSimulation::UpdateControls);

    // Ok is not the default button, so Enter in an edit is left to the edits' key filters, which
    // move the focus on.
    SetUpFrame(
        {.clientSize = {678, 564}, .panelPosition = {10, 504}, .okIsDefault = false, .finishInWizard = false});

    // clang-format off
    const QList<QWidget*> order = {
        m_beamDiameter, m_nbElectron, m_xrayCompute, m_xrayBackground, m_xrayCharacteristic, m_toa,
        m_thetaDetector, m_phiDetector, m_energy.multiple, m_energy.start, m_energy.end, m_energy.step,
        m_posX.multiple, m_posX.start, m_posX.end, m_posX.step, m_posY.multiple, m_posY.start, m_posY.end,
        m_posY.step, m_beamCurrent, m_beamTheta, m_beamPhi, m_ok, m_cancel, m_saveDefault, m_loadDefault,
        m_next};
    // clang-format on
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Pointers to the members, so writes through an element reach the dialog's own series.
std::array<TFOptionSimulation::SSeries*, 3> TFOptionSimulation::Series() { return {&m_energy, &m_posX, &m_posY}; }

void TFOptionSimulation::BuildBeam(QWidget* options)
{
    using C = CDialogControls;
    C::Label(options, "labNbElectron", "Number of simulated electron trajectories:", {10, 168, 200, 30}, true);
    // MoveOn is given the member itself, before this assignment lands; the lambda reads the
    // pointer only when Enter is pressed.
    m_nbElectron =
        C::Edit(options, "edNbElectron", {236, 168, 80, 20}, CDialogControls::NumberKeys, MoveOn(m_nbElectron));
    // Wide enough for the caption's colon, up to the edit.
    C::Label(options, "labBeamDiameter", "Diameter of the electron beam (nm):", {10, 202, 224, 20});
    m_beamDiameter =
        C::Edit(options, "edBeamDiameter", {236, 202, 80, 20}, CDialogControls::NumberKeys, MoveOn(m_beamDiameter));
    C::Label(options, "labBeamCurrent", "Beam Current (A):", {10, 237, 190, 20});
    m_beamCurrent =
        C::Edit(options, "edBeamCurrent", {231, 236, 85, 21}, CDialogControls::NumberKeys, MoveOn(m_beamCurrent));
}

void TFOptionSimulation::BuildOrientation(QWidget* options)
{
    using C = CDialogControls;
    // Both angle labels, their unit captions and the two edits carry the same hint.
    auto* orientation = C::Group(options, "grpbxSpecimenOrientation", "Specimen Orientation", {329, 168, 241, 89});
    const QString hint = "In the Microscope coordinates";
    C::Label(orientation, "labBeamTheta", "Tilt Angle (Deg.) :", {10, 20, 100, 20})->setToolTip(hint);
    m_beamTheta =
        C::Edit(orientation, "edBeamTheta", {120, 20, 40, 20}, CDialogControls::NumberKeys, MoveOn(m_beamTheta));
    C::Label(orientation, "Label1", "(Tilt)", {170, 20, 50, 20})->setToolTip(hint);
    C::Label(orientation, "labBeamPhi", "Phi Angle (Deg.) :", {10, 50, 100, 20})->setToolTip(hint);
    m_beamPhi = C::Edit(orientation, "edBeamPhi", {120, 50, 40, 20}, CDialogControls::NumberKeys, MoveOn(m_beamPhi));
    C::Label(orientation, "Label2", "(Rotation)", {170, 50, 66, 20})->setToolTip(hint);
    m_beamTheta->setToolTip(hint);
    m_beamPhi->setToolTip(hint);
}

void TFOptionSimulation::BuildXRay(QWidget* options)
{
    using C = CDialogControls;
    // Every control in this group except the Compute box is enabled only while Compute is checked
    // (UpdateControls).
    auto* xray = C::Group(options, "grpbxXRayComputation", "X-Ray", {10, 282, 335, 183});
    m_xrayCompute = C::Check(xray, "chckbxXRayCompute", "Compute", {10, 20, 80, 20});
    m_xrayCharacteristic =
        C::Check(xray, "chckbxXRayComputeCharacteristic", "Compute Characteristic", {100, 20, 150, 20});
    m_xrayBackground = C::Check(xray, "chckbxXRayComputeBackground", "Compute Background", {100, 50, 150, 20});
    auto* location = C::Group(xray, "grpbxXRayDetectorLocation", "X-Ray Detector Location", {8, 80, 313, 89});
    C::Label(location, "labAngleTOADetector", "TOA (Deg.) :", {10, 20, 78, 20});
    // Enter recomputes theta from the TOA text and moves focus on only when that text converts; a
    // text that is not a number keeps the focus where it is.
    m_toa = C::Edit(location, "edAngleTOADetector", {90, 20, 40, 20}, CDialogControls::NumberKeys, [this] {
        if (UpdateCoupledAngle(true))
            MoveFocusOn(m_toa);
    });
    C::Label(location, "labAngleThetaDetector", "Theta X-Ray (Deg.) :", {140, 20, 116, 20});
    m_thetaDetector =
        C::Edit(location, "edAngleThetaDetector", {258, 20, 40, 20}, CDialogControls::NumberKeys, [this] {
            if (UpdateCoupledAngle(false))
                MoveFocusOn(m_thetaDetector);
        });
    C::Label(location, "labAnglePhiDetector", "Phi (Deg.) :", {10, 50, 78, 20});
    m_phiDetector = C::Edit(location, "edAnglePhiDetector", {90, 50, 40, 20}, CDialogControls::NumberKeys,
                            MoveOn(m_phiDetector));
    // The filter couples the angles on leaving the edit too, so tabbing or clicking away updates
    // the partner edit just as Enter does.
    m_toa->installEventFilter(this);
    m_thetaDetector->installEventFilter(this);
}

std::function<void()> TFOptionSimulation::MoveOn(QLineEdit*& edit)
{
    // The lambda holds a reference to the pointer member rather than its value, which is still
    // unset when MoveOn is called; the member lives as long as the dialog.
    return [&edit] { MoveFocusOn(edit); };
}

// Returned by value and copied into the member; the widget pointers it holds belong to the group
// and are not owned by SSeries.
TFOptionSimulation::SSeries TFOptionSimulation::BuildSeries(QWidget* parent, int index)
{
    const SSeriesDesign& design = SeriesDesigns[index];
    using C = CDialogControls;
    const QByteArray s(design.suffix);
    const QString unit(design.unit);
    auto* group = C::Group(parent, "grpbx" + s, design.title, {design.left, 20, 186, 130});
    SSeries series{};
    // The caption is set further down, once the edits exist.
    series.multiple = C::Check(group, "chckbxMultiple" + s, QString(), {6, 20, 178, 20});
    // Wide enough for the captions' colons, up to the edits.
    C::Label(group, "labStart" + s, "Start (" + unit + ") :", {30, 50, 68, 20});
    series.endLabel = C::Label(group, "labEnd" + s, "End (" + unit + ") :", {30, 75, 68, 20});
    series.stepLabel = C::Label(group, "labStep" + s, "Step (" + unit + ") :", {30, 100, 68, 20});
    // Pointers into the local series, so the loop fills its three edit fields in start, end, step
    // order.
    QLineEdit** targets[3] = {&series.start, &series.end, &series.step};
    const char* names[3] = {"edStart", "edEnd", "edStep"};
    for (int i = 0; i < 3; ++i) {
        // The edit already exists here, so the key filter's lambda can capture its pointer by
        // value, unlike MoveOn.
        auto* edit = C::Edit(group, (names[i] + s).constData(), {100, 50 + 25 * i, 70, 20}, nullptr);
        CKeyFilter::Install(edit, CDialogControls::NumberKeys, [edit] { MoveFocusOn(edit); });
        *targets[i] = edit;
    }
    series.multiple->setText(design.multipleCaption);
    // Placeholder values until WriteControls shows the record's.
    series.start->setText("0");
    series.end->setText("0");
    series.step->setText("1");
    return series;
}

bool TFOptionSimulation::eventFilter(QObject* watched, QEvent* event)
{
    // Both edits get the same coupling on leaving as on Enter; every event, including this one,
    // still reaches the base filter.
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
    // A text that does not convert leaves the partner edit untouched and returns false.
    if (!CLocaleNumber::ToReal(from->text(), angle))
        return false;
    // theta = 90 - TOA and TOA = 90 - theta: one relation both ways, shown
    // with 15 significant digits, below the noise of the degree conversion
    // (120 degrees held in radians reads back as 120.00000000000001).
    const double coupled = H::AngleThetaDetectorOfTOADegrees(angle);
    // TOA 40 gives theta 50; 15 significant digits hide the noise of the radian round trip.
    to->setText(CLocaleNumber::FromReal(QString::number(coupled, 'g', 15).toDouble()));
    return true;
}

void TFOptionSimulation::UpdateControls()
{
    // Start is always enabled; end, step and their labels only for a multiple series.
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

void TFOptionSimulation::ReadSeries(CFieldErrors& errors, int index)
{
    // index must be 0 to 2, since it indexes both the array and SeriesDesigns.
    const SSeries& controls = *Series()[index];
    const SSeriesDesign& design = SeriesDesigns[index];
    H& h = m_handle;
    const QString message = QString("Error in the field ") + design.field + "\nTry a numerical value.";
    // The multiple flag is stored even when an edit below fails.
    const bool multiple = controls.multiple->isChecked();
    (h.*design.setMulti)(multiple);
    const std::pair<QLineEdit*, void (H::*)(double)> edits[] = {
        {controls.start, design.setStart}, {controls.end, design.setEnd}, {controls.step, design.setStep}};
    // Each edit is read on its own: one that fails is recorded in errors and leaves the handle's
    // previous value, while the others are still stored.
    for (const auto& [edit, set] : edits) {
        double value = 0.0;
        if (errors.ReadReal(edit, value, message))
            (h.*set)(value);
    }
    // The check uses the handle's values, so an edit that failed counts with its old value; start
    // 0, end 1E10, step 1 gives over 2^31 points and is refused on the step edit.
    if (SeriesFits(multiple, (h.*design.getStart)(), (h.*design.getEnd)(), (h.*design.getStep)()))
        (h.*design.computeNbStep)();
    else
        errors.Fail(controls.step,
                    QString("Error in the field ") + design.field + "\nToo many steps: try a larger step.");
}

bool TFOptionSimulation::ReadControls()
{
    H& h = m_handle;
    CFieldErrors errors("Conversion Error");
    // All three series are read even after a failure, so every bad field is recorded in errors.
    for (int i = 0; i < 3; ++i)
        ReadSeries(errors, i);

    std::int32_t electrons = 0;
    // Only a whole number that fits 32 bits is stored.
    if (errors.ReadInt32(m_nbElectron, electrons, "Error in the field Number of Electron\nTry an integer value."))
        h.SetNbElectron(electrons);

    const QString angleMessage = "\nTry a numerical value.";
    const std::tuple<QLineEdit*, void (H::*)(double), QString> reals[] = {
        {m_beamDiameter, &H::SetBeamDiameter, "Error in the field Beam Diameter."},
        {m_beamTheta, &H::SetBeamTheta, "Error in the field Tilt Angle" + angleMessage},
        {m_beamPhi, &H::SetBeamPhi, "Error in the field Phi Angle" + angleMessage},
        {m_toa, &H::SetTOA, "Error in the field TOA (Take Off Angle)" + angleMessage},
        {m_thetaDetector, &H::SetAngleThetaDetector, "Error in the field TOA (Take Off Angle)" + angleMessage},
        {m_phiDetector, &H::SetAnglePhiDetector, "Error in the field Angle Phi Detector" + angleMessage},
        {m_beamCurrent, &H::SetBeamCurrent, "Error in the field Beam Current."},
    };
    for (const auto& [edit, set, message] : reals) {
        double value = 0.0;
        // An angle whose text is still the one ShowAngles wrote is skipped, so the record keeps
        // its exact radians; diameter and current are never in that list, so they are always read.
        if (!ShownUnchanged(edit) && errors.ReadReal(edit, value, message))
            (h.*set)(value);
    }

    // The take-off angle is the one the user sets; theta follows from it as
    // in the run.
    SOptionSimulation record;
    // Round trip through the record: whatever the theta edit holds, theta is replaced by the value
    // derived from the stored TOA.
    h.GetOption(record);
    record.AngleThetaDetector = H::AngleThetaDetectorOfTOA(record.TOA);
    h.SetOption(record);

    h.SetXRayCompute(m_xrayCompute->isChecked());
    h.SetXRayComputeCharacteristic(m_xrayCharacteristic->isChecked());
    h.SetXRayComputeBackground(m_xrayBackground->isChecked());
    // True only when no field was recorded as failing.
    return errors.AllRead();
}

// IncidentEnergy and StartEnergy both point to the energy start edit; a key missing from the table
// is left to FieldIn.
TFOptionSimulation::SField TFOptionSimulation::FieldOfKey(std::string_view key) const
{
    // clang-format off
    const std::pair<const char*, SField> fields[] = {
        {"IncidentEnergy", {m_energy.start, "Incident Energy"}}, {"StartEnergy", {m_energy.start, "Incident Energy"}},
        {"EndEnergy", {m_energy.end, "Incident Energy"}},        {"StepEnergy", {m_energy.step, "Incident Energy"}},
        {"StartPosXInit", {m_posX.start, "Incident PosXInit"}},  {"EndPosXInit", {m_posX.end, "Incident PosXInit"}},
        {"StepPosXInit", {m_posX.step, "Incident PosXInit"}},    {"StartPosYInit", {m_posY.start, "Incident PosYInit"}},
        {"EndPosYInit", {m_posY.end, "Incident PosYInit"}},      {"StepPosYInit", {m_posY.step, "Incident PosYInit"}},
        {"NbElectron", {m_nbElectron, "Number of Electron"}},    {"BeamCurrent", {m_beamCurrent, "Beam Current"}},
        {"BeamDiameter", {m_beamDiameter, "Beam Diameter"}},     {"BeamTheta", {m_beamTheta, "Tilt Angle"}},
        {"BeamPhi", {m_beamPhi, "Phi Angle"}},                   {"TOA", {m_toa, "TOA (Take Off Angle)"}},
        {"AngleThetaDetector", {m_thetaDetector, "TOA (Take Off Angle)"}},
        {"AnglePhiDetector", {m_phiDetector, "Angle Phi Detector"}},
    };
    // clang-format on
    return FieldIn(fields, key);
}

void TFOptionSimulation::WriteControls()
{
    const H& h = m_handle;
    // Plain locale form; only the angles go through AngleText's rounding.
    auto show = [](QLineEdit* edit, double value) { edit->setText(CLocaleNumber::FromReal(value)); };
    for (int i = 0; i < 3; ++i) {
        const SSeries& series = *Series()[i];
        const SSeriesDesign& design = SeriesDesigns[i];
        series.multiple->setChecked((h.*design.getMulti)());
        show(series.start, (h.*design.getStart)());
        show(series.end, (h.*design.getEnd)());
        show(series.step, (h.*design.getStep)());
    }
    // The count is an integer, so it is shown without the real-number form.
    m_nbElectron->setText(CLocaleNumber::FromInt(h.GetNbElectron()));
    show(m_beamDiameter, h.GetBeamDiameter());
    // Must run after the series, and before anything else reads m_shownAngles, because it rebuilds
    // that list.
    ShowAngles();
    show(m_beamCurrent, h.GetBeamCurrent());
    m_xrayCompute->setChecked(h.GetXRayCompute());
    m_xrayCharacteristic->setChecked(h.GetXRayComputeCharacteristic());
    m_xrayBackground->setChecked(h.GetXRayComputeBackground());
    // Called directly, since setChecked does not emit toggled when the state is already the same.
    UpdateControls();
}

void TFOptionSimulation::ShowAngles()
{
    SOptionSimulation record;
    m_handle.GetOption(record);
    m_beamTheta->setText(AngleText(record.BeamTheta));
    m_beamPhi->setText(AngleText(record.BeamPhi));
    m_toa->setText(AngleText(record.TOA));
    // theta as the run derives it from TOA.
    UpdateCoupledAngle(true);
    m_phiDetector->setText(AngleText(record.AnglePhiDetector));
    // Texts are recorded after every angle is written, theta included, so they match what the user
    // sees.
    m_shownAngles.clear();
    for (const QLineEdit* edit : {m_beamTheta, m_beamPhi, m_toa, m_thetaDetector, m_phiDetector})
        m_shownAngles.emplace_back(edit, edit->text());
}

bool TFOptionSimulation::ShownUnchanged(const QLineEdit* edit) const
{
    // An edit not in the list counts as changed, so it is always read.
    for (const auto& [shown, text] : m_shownAngles)
        if (shown == edit)
            return edit->text() == text;
    return false;
}

SOutsideRunBounds TFOptionSimulation::FindOutsideRunBounds(const SOptionSimulation& record) const
{
    // The energy series is checked first, against the given detector or a default-constructed one;
    // the position series only when energy is within bounds.
    if (const SOutsideRunBounds energy =
            FindEnergySeriesOutsideRunBounds(record, m_detector != nullptr ? *m_detector : SOptionXRayDetector()))
        return energy;
    return FindPositionSeriesOutsideRunBounds(record);
}
