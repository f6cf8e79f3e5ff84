#include <string>

#include <gtest/gtest.h>

#include "ConversionError.h"
#include "OutputFile.h"
#include "TempDir.h"

namespace kestrane::testing {
namespace {

class OutputFileTest : public ::testing::Test {
protected:
    OutputFile Open(WriteMode mode) { return OutputFile(SystemFile::CreateExclusive(path), mode); }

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

TEST_F(OutputFileTest, FailedFlushIsReportedAndTheQuietCloseAfterItRaisesNothing) {
    WriteBytes(path, "");
    OutputFile file(SystemFile::OpenForReading(path, SystemFile::ReadLock::None), WriteMode::Buffered);
    file.Write("record\r\n");
    EXPECT_THROW(file.Flush(), ConversionError);
    file.Write("next\r\n");
    file.FlushAndCloseQuietly();
    EXPECT_EQ(ReadBytes(path), "");
}

}  // namespace
}  // namespace kestrane::testing
