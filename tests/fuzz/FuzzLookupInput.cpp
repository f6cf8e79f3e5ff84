// Harness of lookup's input path: the bytes a user pipes into
// "kestrane2adif-cli lookup", cut into lines as they arrive in blocks of any
// size, each line trimmed and resolved against a small lookup database.
//
// Input: one byte that sets the block size (1 to 256 bytes), then the bytes
// of standard input. Checks:
// - the lines handed on are the input cut at every line feed, whatever the
//   blocks (an unterminated last line only when it holds a byte);
// - the resolver never throws, and its answer has one of its shapes: a
//   number of C_List, or one of its three problem lines for that very call,
//   or nothing at all only for a station at sea or in the air;
// - the answer ignores the case of ASCII letters and is the same when asked
//   twice.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiLetters.h"
#include "ByteText.h"
#include "CallLineReader.h"
#include "DxccResolver.h"
#include "FuzzCheck.h"
#include "LookupConnection.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::fuzz {
namespace {

using testing::AliasRow;
using testing::CountryRow;
using testing::ExactRow;

// Prefixes and whole calls that exercise every path: several countries for
// one prefix, rows that name no country, quotes and backslashes in the
// table, portable and maritime calls, exact calls.
std::vector<AliasRow> Aliases() {
    return {{"K", "K"},        {"W", "K"},         {"KH6", "KH6"},       {"DL", "DL"},   {"F", "F"},
            {"G", "G"},        {"MM", "G"},        {"AM", "F"},          {"AB", "DL"},   {"AB", "F"},
            {"QQ", std::monostate{}}, {"ZZ", "ZZ"}, {"K1XX/9", "K"},     {"K1XX/9", "G"}, {"3A/4Z5KJ/LH", "F"},
            {"\"Q", "K"},      {"\\", "DL"},       {"k2abc/mm", std::monostate{}}};
}

std::vector<CountryRow> Countries() {
    return {{"K", 291, "United States"}, {"KH6", 110, "Hawaii"}, {"DL", 230, "Germany"},
            {"F", 227, "France"},         {"G", 223, "England"}};
}

std::vector<ExactRow> ExactCalls() {
    return {{"KH6XYZ", "K"}, {"K1TWICE", "K"}, {"K1TWICE", "G"}, {"W1NONE", std::monostate{}}, {"DL/K1EXACT", "F"}};
}

const std::set<std::string>& Numbers() {
    static const std::set<std::string> numbers = {"291", "110", "230", "227", "223"};
    return numbers;
}

// The database is written and loaded once: loading starts the table reader.
struct Lookup {
    Lookup() : connection(dir.path().string()), resolver(connection) {
        testing::WriteLookupDatabase(dir.File("lookup.mdb"), Aliases(), Countries(), ExactCalls());
        Require(connection.OpenLookup().Available(), "the fuzz lookup database opens");
    }

    testing::TempDir dir;
    lookup::LookupConnection connection;
    DxccResolver resolver;
};

DxccResolver& Resolver() {
    static Lookup lookup;
    return lookup.resolver;
}

// The lines of stdin as a plain byte-by-byte reading sees them.
std::vector<std::string> ModelLines(std::string_view input) {
    std::vector<std::string> lines;
    std::string line;
    for (const char byte : input) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(byte);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool AtSeaOrInTheAir(const std::string& probe) {
    const std::string upper = UpperAscii(probe);
    const std::size_t slash = upper.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string_view last = std::string_view(upper).substr(slash + 1);
    return last == "MM" || last == "AM";
}

bool IsProblemFor(const std::string& problem, const std::string& call) {
    std::string probe = call;
    for (char& byte : probe) {
        if (byte == '\\') byte = '/';
    }
    if (problem == "Could not find country for " + call) return true;
    if (problem == "Could not determine which part of " + probe + " to use.") return true;
    const std::string ambiguous = "Ambiguous PFX: ";
    const std::string tail = " for " + call;
    return problem.size() > ambiguous.size() + tail.size() && problem.starts_with(ambiguous) &&
           problem.ends_with(tail);
}

void CheckAnswer(const std::string& call) {
    DxccLookup found;
    try {
        found = Resolver().LookupDxcc(call, kToday);
    } catch (const std::exception& error) {
        Fail(std::string("the resolver threw: ") + error.what());
    }
    if (!found.problem.empty()) {
        Require(found.number.empty(), "a problem comes without a number");
        Require(IsProblemFor(found.problem, call), "a problem line names the call");
        Require(found.problem.find('\n') == std::string::npos, "a problem is one line");
    } else if (found.number.empty()) {
        std::string probe = call;
        for (char& byte : probe) {
            if (byte == '\\') byte = '/';
        }
        Require(AtSeaOrInTheAir(probe), "only a station at sea or in the air has no number and no problem");
    } else {
        Require(Numbers().count(found.number) == 1, "a number is one of C_List's");
    }
    const DxccLookup again = Resolver().LookupDxcc(call, kToday);
    Require(again.number == found.number && again.problem == found.problem, "the same call, the same answer");
    const DxccLookup upper = Resolver().LookupDxcc(UpperAscii(call), kToday);
    Require(upper.number == found.number, "letter case does not change the number");
}

}  // namespace
}  // namespace kestrane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane;
    if (size == 0) return 0;
    const std::size_t blockSize = std::size_t{data[0]} + 1;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::string> lines;
    const cli::CallLineHandler keep = [&lines](const cli::CallLine& line) {
        fuzz::Require(!line.TooLong() && line.length == line.text.size(), "a short line is kept whole");
        lines.emplace_back(line.text);
    };
    cli::CallLineSplitter splitter;
    for (std::size_t at = 0; at < input.size(); at += blockSize) splitter.Feed(input.substr(at, blockSize), keep);
    splitter.Finish(keep);
    fuzz::Require(lines == fuzz::ModelLines(input), "the lines are the input cut at every line feed");

    for (const std::string& line : lines) {
        const std::string call(TrimControlAndBlanks(line));
        if (!call.empty()) fuzz::CheckAnswer(call);
    }
    return 0;
}
