#include "options/SOptionPhysicsModel.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionPhysicsModel& r)
{
    WriteLine(os, "[PhysicsModel]");
    WriteCode(os, r.TypeTotalCrossSection);
    WriteCode(os, r.TypePartialCrossSection);
    WriteCode(os, r.TypeAtomicPotentialMott);
    WriteCode(os, r.TypeRandomGenerator);
    WriteBool(os, r.IdumFixed);
    WriteInt32(os, r.Idum);
    WriteCode(os, r.TypeEnergyLoss);
    WriteCode(os, r.TypeXRayCrossSectionBremsstrahlung);
    WriteCode(os, r.TypeXRayCrossSectionCharacteristic);
    WriteCode(os, r.TypeMAC);
    WriteCode(os, r.TypeDirectionCosines);
    WriteCode(os, r.TypeIonisationPotential);
    WriteDouble(os, r.MinimumElectronEnergy);
    return os;
}

std::istream& operator>>(std::istream& is, SOptionPhysicsModel& record)
{
    CTextStreamReader in(is, "PhysicsModel", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[PhysicsModel]");
    SOptionPhysicsModel r;
    r.TypeTotalCrossSection = in.ReadCode("TypeTotalCrossSection");
    r.TypePartialCrossSection = in.ReadCode("TypePartialCrossSection");
    r.TypeAtomicPotentialMott = in.ReadCode("TypeAtomicPotentialMott");
    r.TypeRandomGenerator = in.ReadCode("TypeRandomGenerator");
    r.IdumFixed = in.ReadBool("IdumFixed");
    r.Idum = in.ReadInt32("Idum");
    r.TypeEnergyLoss = in.ReadCode("TypeEnergyLoss");
    r.TypeXRayCrossSectionBremsstrahlung = in.ReadCode("TypeXRayCrossSectionBremsstrahlung");
    r.TypeXRayCrossSectionCharacteristic = in.ReadCode("TypeXRayCrossSectionCharacteristic");
    r.TypeMAC = in.ReadCode("TypeMAC");
    r.TypeDirectionCosines = in.ReadCode("TypeDirectionCosines");
    r.TypeIonisationPotential = in.ReadCode("TypeIonisationPotential");
    r.MinimumElectronEnergy = in.ReadDouble("MinimumElectronEnergy");
    record = r;
    return is;
}
