// A result table formed through CResultTextFile::Write reaches its file a
// block at a time: a table of a million rows never holds more than a block
// and a line in memory, and the file holds the same bytes as the table
// formed whole; a file that cannot be written is named with its cause.

#include "results/CResultTextFile.h"

#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// Rows of a table with a grid's cells: x, y, value, error.
void FormRows(CResultTextFile& file, int rows, std::size_t* largestHeld)
{
    file.Header({"#X (nm)", "Y (nm)", "n(x,y)", "Error"});
    for (int i = 0; i < rows; ++i) {
        file.Cell(i * 0.5).Cell(-i * 1.25).Cell(1.0 / (i + 3)).Cell(i % 7 == 0 ? 0.0 : 1e-5 * i).EndLine();
        if (largestHeld != nullptr)
            *largestHeld = std::max(*largestHeld, file.GetText().size());
    }
    file.Line("end");
}

}  // namespace

TEST(ResultTextFile, ALargeTableGoesToItsFileABlockAtATimeWithTheBytesOfTheWholeText)
{
    TemporaryFolder folder("result_text");
    constexpr int Rows = 1000000;
    CResultTextFile whole;
    FormRows(whole, Rows, nullptr);
    ASSERT_GT(whole.GetText().size(), 20 * CResultTextFile::BlockBytes);

    std::size_t largestHeld = 0;
    SFailedFiles failed;
    const std::string path = folder.Folder() + "Table.txt";
    CResultTextFile::Write(
        path, [&](CResultTextFile& file) { FormRows(file, Rows, &largestHeld); }, failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_LT(largestHeld, CResultTextFile::BlockBytes + 200);
    EXPECT_TRUE(ReadText(path) == whole.GetText());

    CResultTextFile::Write(
        folder.Folder() + "no/such/folder/Table.txt", [](CResultTextFile& file) { FormRows(file, 10, nullptr); },
        failed);
    ASSERT_EQ(failed.paths.size(), 1u);
    EXPECT_NE(failed.paths[0].find("no/such/folder/Table.txt"), std::string::npos);
    EXPECT_FALSE(failed.causes[0].empty());
}
