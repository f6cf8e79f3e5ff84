#include "CliRunner.h"

#include <algorithm>

#include "ChildProcess.h"

namespace kestrane::cli {

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(' ', start)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

CommandResult RunCli(const std::vector<std::string>& arguments, const testing::TempDir& dir,
                     const std::string& stdinPath) {
    std::vector<std::string> argv = {"timeout", "-k", "5", "120", KESTRANE_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ChildStreams streams{stdinPath, dir.File("stdout.txt"), dir.File("stderr.txt")};
    ChildProcess child(argv, streams, kNoLimits);
    const ChildExit end = child.Wait();
    CommandResult result;
    result.exitCode = end.exited ? end.code : -1;
    result.out = testing::ReadBytes(streams.stdoutPath);
    result.err = testing::ReadBytes(streams.stderrPath);
    return result;
}

}  // namespace kestrane::cli
