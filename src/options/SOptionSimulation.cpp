#include "options/SOptionSimulation.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "options/COptionSimulationHandle.h"
#include "options/ReadAsLimit.h"

#include <istream>
#include <ostream>
#include <string>

namespace {

// The end of a series as the simulation file writes it: where the six
// digits of its start, step and end move (end - start) / step across a
// whole number, so that the count no longer agrees with the values read
// back (5 to 29.99999 keV by 5 keV, 5 energies, against 5 to 30 keV; 31.00744
// to -2015.709 nm by -157.4397 nm, 14 positions, against 31.0074 to
// -2015.71 by -157.44), the six-digit end nearest the values that give the
// count, so that the file, and a configuration file saved from it, hold a
// count that agrees with their own values. A count that does not agree with
// the values as they stand keeps its end.
double EndKeepingCount(bool multi, double start, double end, double step, std::int32_t count)
{
    using H = COptionSimulationHandle;
    if (!multi || !((end - start) * step > 0.0) || !H::SeriesCountAgrees(count, start, end, step, false))
        return end;
    return H::EndKeepingCount(start, end, step, count, kSimulationFileDigits);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const SOptionSimulation& r)
{
    WriteLine(os, "[Simulation]");
    WriteBool(os, r.MultiEnergy);
    WriteDouble(os, r.IncidentEnergy);
    WriteDouble(os, r.StartEnergy);
    WriteDouble(os, EndKeepingCount(r.MultiEnergy, r.StartEnergy, r.EndEnergy, r.StepEnergy, r.NbStepEnergy));
    WriteDouble(os, r.StepEnergy);
    WriteInt32(os, r.NbStepEnergy);
    WriteBool(os, r.MultiPosXInit);
    WriteDouble(os, r.PosXInit);
    WriteDouble(os, r.StartPosXInit);
    WriteDouble(os,
                EndKeepingCount(r.MultiPosXInit, r.StartPosXInit, r.EndPosXInit, r.StepPosXInit, r.NbStepPosXInit));
    WriteDouble(os, r.StepPosXInit);
    WriteInt32(os, r.NbStepPosXInit);
    WriteBool(os, r.MultiPosYInit);
    WriteDouble(os, r.PosYInit);
    WriteDouble(os, r.StartPosYInit);
    WriteDouble(os,
                EndKeepingCount(r.MultiPosYInit, r.StartPosYInit, r.EndPosYInit, r.StepPosYInit, r.NbStepPosYInit));
    WriteDouble(os, r.StepPosYInit);
    WriteInt32(os, r.NbStepPosYInit);
    WriteInt32(os, r.NbElectron);
    WriteDouble(os, r.BeamCurrent);
    WriteDouble(os, r.BeamDiameter);
    WriteDouble(os, r.BeamTheta);
    WriteDouble(os, r.BeamPhi);
    WriteDouble(os, r.TOA);
    WriteDouble(os, r.AngleThetaDetector);
    WriteDouble(os, r.AnglePhiDetector);
    WriteBool(os, r.XRayCompute);
    WriteBool(os, r.XRayComputeCharacteristic);
    WriteBool(os, r.XRayComputeBackground);
    return os;
}

std::istream& operator>>(std::istream& is, SOptionSimulation& record)
{
    CTextStreamReader in(is, "Simulation", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[Simulation]");
    SOptionSimulation r;
    r.MultiEnergy = in.ReadBool("MultiEnergy");
    r.IncidentEnergy = in.ReadDouble("IncidentEnergy");
    r.StartEnergy = in.ReadDouble("StartEnergy");
    r.EndEnergy = in.ReadDouble("EndEnergy");
    r.StepEnergy = in.ReadDouble("StepEnergy");
    r.NbStepEnergy = in.ReadInt32("NbStepEnergy");
    r.MultiPosXInit = in.ReadBool("MultiPosXInit");
    r.PosXInit = in.ReadDouble("PosXInit");
    r.StartPosXInit = in.ReadDouble("StartPosXInit");
    r.EndPosXInit = in.ReadDouble("EndPosXInit");
    r.StepPosXInit = in.ReadDouble("StepPosXInit");
    r.NbStepPosXInit = in.ReadInt32("NbStepPosXInit");
    r.MultiPosYInit = in.ReadBool("MultiPosYInit");
    r.PosYInit = in.ReadDouble("PosYInit");
    r.StartPosYInit = in.ReadDouble("StartPosYInit");
    r.EndPosYInit = in.ReadDouble("EndPosYInit");
    r.StepPosYInit = in.ReadDouble("StepPosYInit");
    r.NbStepPosYInit = in.ReadInt32("NbStepPosYInit");
    r.NbElectron = in.ReadInt32("NbElectron");
    r.BeamCurrent = in.ReadDouble("BeamCurrent");
    r.BeamDiameter = in.ReadDouble("BeamDiameter");
    r.BeamTheta = in.ReadDouble("BeamTheta");
    r.BeamPhi = in.ReadDouble("BeamPhi");
    r.TOA = in.ReadDouble("TOA");
    r.AngleThetaDetector = in.ReadDouble("AngleThetaDetector");
    r.AnglePhiDetector = in.ReadDouble("AnglePhiDetector");
    r.XRayCompute = in.ReadBool("XRayCompute");
    r.XRayComputeCharacteristic = in.ReadBool("XRayComputeCharacteristic");
    r.XRayComputeBackground = in.ReadBool("XRayComputeBackground");
    // The angles as the degrees they were written from, not with the noise
    // of their six digits of radians (40 degrees, not 40.0000171430272).
    for (double* angle : {&r.BeamTheta, &r.BeamPhi, &r.TOA, &r.AngleThetaDetector, &r.AnglePhiDetector})
        *angle = COptionSimulationHandle::RadiansOfSixDigitRadians(*angle);
    record = r;
    return is;
}
