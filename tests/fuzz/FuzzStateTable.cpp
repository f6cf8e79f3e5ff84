// The state table from any file: loading never fails on a readable file,
// and every lookup gives what a plain scan of the file's lines gives.
//
// Input: a byte k, then k bytes of key, then up to 4 bytes of DXCC number
// text (their count is the byte after the key, modulo 5), then the bytes of
// States.txt.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "StateTable.h"
#include "TempDir.h"

namespace {

using namespace kestrane;
using namespace kestrane::fuzz;

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// Case-folded byte order, unsigned.
bool FoldedLess(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

std::vector<std::string> PlainLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line.push_back(text[i]);
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

// Of the lines whose name is key, the first in sorted order: the smallest
// after case folding, and of equal ones the earliest in the file.
std::optional<std::string> PlainValueFor(const std::vector<std::string>& lines, std::string_view key) {
    const std::string* best = nullptr;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !SameIgnoringCase(std::string_view(line).substr(0, equals), key)) continue;
        if (best == nullptr || FoldedLess(line, *best)) best = &line;
    }
    if (best == nullptr) return std::nullopt;
    return best->substr(best->find('=') + 1);
}

long PlainWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1'000'000'000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

void CheckLookup(const StateTable& table, const std::vector<std::string>& lines, std::string_view key,
                 std::string_view number) {
    const std::optional<std::string_view> got = table.ValueFor(key);
    const std::optional<std::string> expected = PlainValueFor(lines, key);
    Require(got.has_value() == expected.has_value(), "a key was found or missed against the file's lines");
    if (got) Require(*got == *expected, "a key gave another entry's value");

    const long entity = PlainWholeNumber(number);
    const bool usEntity = entity == 6 || entity == 110 || entity == 291;
    const std::optional<std::string_view> state = table.StateFor(number, key);
    Require(state.has_value() == (usEntity && expected.has_value()), "the state step gave a state, or none, wrongly");
    if (state) Require(*state == *expected, "the state step gave another entry's value");
}

struct Workspace {
    testing::TempDir dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace ws;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const std::size_t keyLength = static_cast<unsigned char>(input[0]);
    if (input.size() < 2 + keyLength) return 0;
    const std::string_view key = input.substr(1, keyLength);
    const std::size_t numberLength = static_cast<unsigned char>(input[1 + keyLength]) % 5;
    const std::string_view number = input.substr(2 + keyLength, numberLength);
    const std::string_view file = input.substr(std::min(input.size(), 2 + keyLength + numberLength));

    testing::WriteBytes(ws.dir.File("States.txt"), file);
    StateTable table;
    try {
        table.Load(ws.dir.path().string());
    } catch (const std::exception& error) {
        Fail(std::string("a readable state table did not load: ") + error.what());
    }
    Require(table.StatesLoaded(), "a state table file was left unloaded");
    const std::vector<std::string> lines = PlainLines(file);
    Require(lines == SplitTextLines(file), "the table split its file into other lines");

    CheckLookup(table, lines, key, number);
    // Every name in the file must find its own entry, whatever its case.
    std::size_t checked = 0;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string name = line.substr(0, equals);
        for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        CheckLookup(table, lines, name, "291");
        if (++checked == 64) break;
    }
    return 0;
}
