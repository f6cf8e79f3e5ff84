/*
 * Splits option text into words and runs the built command line program under a time limit.
 */
#include "CliRunner.h"

#include <algorithm>

namespace kestrane::cli {

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(' ', start)) != std::string_view::npos) {
        // The last word has no space after it; min turns npos into the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

std::vector<std::string> CliCommand(const std::vector<std::string>& arguments) {
    // TERM is sent after 120 seconds, and KILL 5 seconds later if the program still runs.
    std::vector<std::string> argv = {"timeout", "-k", "5", "120", KESTRANE_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

CommandResult RunCli(const std::vector<std::string>& arguments, const testing::TempDir& dir,
                     const std::string& stdinPath) {
    return testing::RunToEnd(CliCommand(arguments), dir, stdinPath);
}

}  // namespace kestrane::cli
