#include "options/SOptionSimulation.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionSimulation& r)
{
    WriteLine(os, "[Simulation]");
    WriteBool(os, r.MultiEnergy);
    WriteDouble(os, r.IncidentEnergy);
    WriteDouble(os, r.StartEnergy);
    WriteDouble(os, r.EndEnergy);
    WriteDouble(os, r.StepEnergy);
    WriteInt32(os, r.NbStepEnergy);
    WriteBool(os, r.MultiPosXInit);
    WriteDouble(os, r.PosXInit);
    WriteDouble(os, r.StartPosXInit);
    WriteDouble(os, r.EndPosXInit);
    WriteDouble(os, r.StepPosXInit);
    WriteInt32(os, r.NbStepPosXInit);
    WriteBool(os, r.MultiPosYInit);
    WriteDouble(os, r.PosYInit);
    WriteDouble(os, r.StartPosYInit);
    WriteDouble(os, r.EndPosYInit);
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
    CTextStreamReader in(is, "Simulation");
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
    record = r;
    return is;
}
