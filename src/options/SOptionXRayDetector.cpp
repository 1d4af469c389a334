#include "options/SOptionXRayDetector.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionXRayDetector& r)
{
    WriteLine(os, "[XRayDetector]");
    WriteInt32(os, r.NbChannel);
    WriteCode(os, r.TypeeVChannel);
    WriteCode(os, r.TypeWindow);
    WriteCode(os, r.TypeCrystal);
    WriteDouble(os, r.DistanceDetector);
    WriteDouble(os, r.Time);
    WriteDouble(os, r.WindowThickness);
    WriteDouble(os, r.CrystalThickness);
    WriteDouble(os, r.CrystalRadius);
    WriteDouble(os, r.CarbonThickness);
    WriteDouble(os, r.DeadLayerThickness);
    WriteDouble(os, r.GoldThickness);
    WriteDouble(os, r.Reserved);
    WriteBool(os, r.UserDefineSolidAngle);
    WriteDouble(os, r.SolidAngle);
    return os;
}

std::istream& operator>>(std::istream& is, SOptionXRayDetector& record)
{
    CTextStreamReader in(is, "XRayDetector", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[XRayDetector]");
    SOptionXRayDetector r;
    r.NbChannel = in.ReadInt32("NbChannel");
    r.TypeeVChannel = in.ReadCode("TypeeVChannel");
    r.TypeWindow = in.ReadCode("TypeWindow");
    r.TypeCrystal = in.ReadCode("TypeCrystal");
    r.DistanceDetector = in.ReadDouble("DistanceDetector");
    r.Time = in.ReadDouble("Time");
    r.WindowThickness = in.ReadDouble("WindowThickness");
    r.CrystalThickness = in.ReadDouble("CrystalThickness");
    r.CrystalRadius = in.ReadDouble("CrystalRadius");
    r.CarbonThickness = in.ReadDouble("CarbonThickness");
    r.DeadLayerThickness = in.ReadDouble("DeadLayerThickness");
    r.GoldThickness = in.ReadDouble("GoldThickness");
    r.Reserved = in.ReadDouble("Reserved");
    r.UserDefineSolidAngle = in.ReadBool("UserDefineSolidAngle");
    r.SolidAngle = in.ReadDouble("SolidAngle");
    record = r;
    return is;
}
