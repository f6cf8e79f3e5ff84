#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ConversionError.h"
#include "OutputFile.h"
#include "TempDir.h"

namespace kestrane::testing {
namespace {

class OutputFileTest : public ::testing::Test {
protected:
    OutputFile Open(WriteMode mode) { return OutputFile(SystemFile::CreateOrEmptyLocked(path), mode); }

    TempDir dir;
    std::string path = dir.File("out.adi");
};

TEST_F(OutputFileTest, RecordByRecordHandsEveryWriteToTheSystemAtOnce) {
    OutputFile file = Open(WriteMode::RecordByRecord);
    file.Write("header\r\n");
    EXPECT_EQ(ReadBytes(path), "header\r\n");
    file.Write("record\r\n");
    EXPECT_EQ(ReadBytes(path), "header\r\nrecord\r\n");
    file.Close();
}

TEST_F(OutputFileTest, BufferedHoldsSmallWritesUntilFlush) {
    OutputFile file = Open(WriteMode::Buffered);
    file.Write("header\r\n");
    file.Write("record\r\n");
    EXPECT_EQ(ReadBytes(path), "");
    file.Flush();
    EXPECT_EQ(ReadBytes(path), "header\r\nrecord\r\n");
    file.Write("more");
    file.Close();
    EXPECT_EQ(ReadBytes(path), "header\r\nrecord\r\nmore");
}

// Writes of every size around the buffer's keep their order and bytes.
TEST_F(OutputFileTest, BufferedKeepsOrderAcrossFullBuffersAndLargeWrites) {
    OutputFile file = Open(WriteMode::Buffered);
    std::string expected;
    char fill = 'a';
    for (const std::size_t size : {100u, 65000u, 600u, 65536u, 1u, 200000u, 65535u, 3u}) {
        const std::string chunk(size, fill++);
        file.Write(chunk);
        expected += chunk;
        EXPECT_LE(expected.size() - ReadBytes(path).size(), OutputFile::kBufferSize);
    }
    file.Close();
    EXPECT_EQ(ReadBytes(path), expected);
}

// A record built in place counts once it is ended: one that was started
// and never ended is dropped by the next start and never written, whether
// the file is closed normally or after an error.
TEST_F(OutputFileTest, OnlyEndedRecordsAreWritten) {
    for (const WriteMode mode : {WriteMode::RecordByRecord, WriteMode::Buffered}) {
        for (const bool quietly : {false, true}) {
            OutputFile file = Open(mode);
            file.StartRecord().Append("first\r\n");
            file.EndRecord();
            file.StartRecord().Append("dropped");
            file.StartRecord().Append("second\r\n");
            file.EndRecord();
            file.StartRecord().Append("unfinished");
            if (quietly) {
                file.FlushAndCloseQuietly();
            } else {
                file.Close();
            }
            EXPECT_EQ(ReadBytes(path), "first\r\nsecond\r\n") << static_cast<int>(mode) << quietly;
        }
    }
}

TEST_F(OutputFileTest, FailedFlushIsReportedAndTheQuietCloseAfterItRaisesNothing) {
    WriteBytes(path, "");
    OutputFile file(SystemFile::OpenForReading(path, SystemFile::ReadLock::None), WriteMode::Buffered);
    file.Write("record\r\n");
    EXPECT_THROW(file.Flush(), ConversionError);
    file.Write("next\r\n");
    file.FlushAndCloseQuietly();
    EXPECT_EQ(ReadBytes(path), "");
}

// What becomes of the file's name before a stopped run takes its output
// away, and what must be left in that place afterwards.
struct RemovalCase {
    std::string name;
    void (*meanwhile)(const std::string& path, const std::string& elsewhere);
    bool pathLeft;       // something is still at the path
    bool elsewhereLeft;  // something is at the other name
};

void PrintTo(const RemovalCase& c, std::ostream* out) { *out << c.name; }

const RemovalCase kRemovals[] = {
    {"StillInItsPlace", [](const std::string&, const std::string&) {}, false, false},
    // Another program's file now has the name: it is not this run's to take.
    {"ReplacedByAnotherFile",
     [](const std::string& path, const std::string& elsewhere) {
         std::filesystem::rename(path, elsewhere);
         WriteBytes(path, "another program's file");
     },
     true, true},
    {"MovedAway",
     [](const std::string& path, const std::string& elsewhere) { std::filesystem::rename(path, elsewhere); }, false,
     true},
};

class OutputFileRemoval : public OutputFileTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(OutputFileRemoval, TakesAwayOnlyTheFileItStillHolds) {
    const RemovalCase& removal = GetParam();
    const std::string elsewhere = dir.File("elsewhere.adi");
    OutputFile file = Open(WriteMode::Buffered);
    file.Write("header\r\n");
    file.Flush();
    file.Write("record\r\n");
    removal.meanwhile(path, elsewhere);
    file.RemoveAndClose();
    EXPECT_EQ(FileExists(path), removal.pathLeft);
    EXPECT_EQ(FileExists(elsewhere), removal.elsewhereLeft);
    if (removal.pathLeft) {
        EXPECT_EQ(ReadBytes(path), "another program's file");
    }
    // What the buffer held is dropped, never written after the stop.
    if (removal.elsewhereLeft) {
        EXPECT_EQ(ReadBytes(elsewhere), "header\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputFileRemoval, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::testing
