#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConversionError.h"
#include "SystemFile.h"
#include "TempDir.h"

namespace kestrane {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kTooLarge = "it is larger than the test allows";

std::string ReadFile(const std::string& path, std::size_t cap) {
    return ReadWholeFile(SystemFile::OpenForReading(path, SystemFile::ReadLock::None), cap, kTooLarge);
}

// A pipe whose writer hands over text in steps of a few bytes; endless when
// text is empty: it then writes until the reader goes away.
class TricklingPipe {
public:
    TricklingPipe(const testing::TempDir& dir, std::string text)
        : path_(dir.File("pipe.txt")), text_(std::move(text)) {
        ::mkfifo(path_.c_str(), 0600);
        std::signal(SIGPIPE, SIG_IGN);
        writer_ = std::thread([this] { Write(); });
    }
    ~TricklingPipe() { Finish(); }
    const std::string& Path() const { return path_; }
    // Waits for the writer; how many bytes it handed over.
    std::size_t Finish() {
        if (writer_.joinable()) writer_.join();
        return handedOut_;
    }

private:
    void Write() {
        const int fd = ::open(path_.c_str(), O_WRONLY);
        const std::string step(1000, 'z');
        for (;;) {
            const std::string piece = text_.empty() ? step : text_.substr(handedOut_, 1000);
            if (piece.empty() || ::write(fd, piece.data(), piece.size()) <= 0) break;
            handedOut_ += piece.size();
        }
        ::close(fd);
    }

    std::string path_;
    std::string text_;
    std::size_t handedOut_ = 0;
    std::thread writer_;
};

TEST(ReadWholeFile, ReadsEverythingUpToAndIncludingTheCap) {
    const testing::TempDir dir;
    const std::string text(200 * 1024 + 3, 'x');
    testing::WriteBytes(dir.File("file.txt"), text);
    EXPECT_EQ(ReadFile(dir.File("file.txt"), text.size()), text);
    testing::WriteBytes(dir.File("empty.txt"), "");
    EXPECT_EQ(ReadFile(dir.File("empty.txt"), 0), "");
    TricklingPipe pipe(dir, text);
    EXPECT_EQ(ReadFile(pipe.Path(), text.size()), text);
}

TEST(ReadWholeFile, MoreThanTheCapIsRefusedNamingTheFile) {
    const testing::TempDir dir;
    testing::WriteBytes(dir.File("file.txt"), std::string(300 * 1024, 'x'));
    try {
        ReadFile(dir.File("file.txt"), 300 * 1024 - 1);
        ADD_FAILURE() << "a file over the cap was read";
    } catch (const ConversionError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Cannot read file \"" + dir.File("file.txt") + "\": " +
                                            std::string(kTooLarge)));
    }
    // A pipe that never ends is not read on far past the cap.
    constexpr std::size_t kCap = std::size_t{1} << 20;
    TricklingPipe endless(dir, "");
    EXPECT_THROW(ReadFile(endless.Path(), kCap), ConversionError);
    // The writer stops at its next write once the reader has gone.
    EXPECT_LT(endless.Finish(), 2 * kCap);
}

}  // namespace
}  // namespace kestrane
