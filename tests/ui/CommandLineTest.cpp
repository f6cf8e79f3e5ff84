// The window's --help and --version answer without a display, as the batch
// command's do.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempDir.h"
#include "Version.h"

namespace kestrane::testing {
namespace {

// The window program with no display to reach and no platform chosen.
std::vector<std::string> WithoutDisplay(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                     KESTRANE_WINDOW_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

const std::string kHelpStart = "Kestrane to ADIF Converter, window\nUsage: kestrane2adif [options]\n\nOptions:\n";

struct AnswerCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string starts;    // what standard output starts with
    std::string contains;  // and holds
    friend void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }
};

class AnswerWithoutDisplay : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerWithoutDisplay, PrintsAndEndsWell) {
    TempDir dir;
    const CommandResult result = RunToEnd(WithoutDisplay(GetParam().arguments), dir);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind(GetParam().starts, 0), 0u) << result.out;
    EXPECT_NE(result.out.find(GetParam().contains), std::string::npos) << result.out;
}

const std::string kVersionLine = std::string(kVersion) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Window, AnswerWithoutDisplay,
    ::testing::Values(AnswerCase{"Version", {"--version"}, kVersionLine, kVersionLine},
                      AnswerCase{"ShortVersion", {"-v"}, kVersionLine, kVersionLine},
                      AnswerCase{"Help", {"--help"}, kHelpStart, "--user-data-folder"},
                      AnswerCase{"ShortHelp", {"-h"}, kHelpStart, "--version"},
                      AnswerCase{"HelpWithTheMenusOption", {"--user-data-folder", "--help"}, kHelpStart, "--help-all"},
                      // Qt's own single-dash options are words: -reverse
                      // holds a "v" but does not ask for the version.
                      AnswerCase{"HelpAfterAQtOption", {"-reverse", "--help"}, kHelpStart, "--user-data-folder"},
                      // Qt's own options listed too, on a platform that
                      // needs no display.
                      AnswerCase{"HelpAll", {"--help-all"}, "Usage: ", "--platform"}),
    [](const auto& info) { return std::string(info.param.name); });

// The version must not end in success when it could not be written.
TEST(AnswerWithoutDisplay, LostVersionFails) {
    TempDir dir;
    ChildStreams streams;
    streams.stdoutPath = "/dev/full";
    streams.stderrPath = dir.File("err");
    ChildProcess window(WithoutDisplay({"--version"}), streams, kNoLimits);
    const ChildExit ended = window.Wait();
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.code, 1);
    EXPECT_EQ(ReadBytes(dir.File("err")), "kestrane2adif: cannot write to standard output\n");
}

}  // namespace
}  // namespace kestrane::testing
