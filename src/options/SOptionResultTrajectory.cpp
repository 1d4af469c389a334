#include "options/SOptionResultTrajectory.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionResultTrajectory& r)
{
    WriteLine(os, "[ResultTrajectory]");
    WriteBool(os, r.DisplayTrajectory);
    WriteInt32(os, r.NbTrajectory);
    WriteCode(os, r.TrajectoryWhere);
    WriteInt32(os, r.Percentage);
    WriteCode(os, r.TrajectorySaveInFile);
    return os;
}

std::istream& operator>>(std::istream& is, SOptionResultTrajectory& record)
{
    CTextStreamReader in(is, "ResultTrajectory", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[ResultTrajectory]");
    SOptionResultTrajectory r;
    r.DisplayTrajectory = in.ReadBool("DisplayTrajectory");
    r.NbTrajectory = in.ReadInt32("NbTrajectory");
    r.TrajectoryWhere = in.ReadCode("TrajectoryWhere");
    r.Percentage = in.ReadInt32("Percentage");
    r.TrajectorySaveInFile = in.ReadCode("TrajectorySaveInFile");
    record = r;
    return is;
}
