#include "options/SOptionElectricField.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionElectricField& r)
{
    WriteLine(os, "[ElectricField]");
    os << r.ComputeElectricField << r.EFieldEMax << r.EFieldZMax;
    WriteCode(os, r.EFieldTrajectoryCalculationType);
    WriteCode(os, r.EFieldZMaxType);
    return os;
}

// Only the values of the named values are read; their display names stay.
std::istream& operator>>(std::istream& is, SOptionElectricField& record)
{
    CTextStreamReader in(is, "ElectricField", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[ElectricField]");
    SOptionElectricField r = record;
    // Each named value is followed by the empty line of its name.
    in.NamedValueNext();
    r.ComputeElectricField.m_value = in.ReadBool("ComputeElectricField");
    in.NamedValueNext();
    r.EFieldEMax.m_value = in.ReadDouble("EFieldEMax");
    in.NamedValueNext();
    r.EFieldZMax.m_value = in.ReadDouble("EFieldZMax");
    r.EFieldTrajectoryCalculationType = in.ReadCode("EFieldTrajectoryCalculationType");
    // The folder lines follow the empty line that closes the record, with
    // no header to tell where it ends.
    in.LastItemNext();
    r.EFieldZMaxType = in.ReadCode("EFieldZMaxType");
    record = std::move(r);
    return is;
}
