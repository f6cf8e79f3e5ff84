#include "StateTable.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "AsciiLetters.h"
#include "ConversionError.h"
#include "DataFolderFiles.h"
#include "SystemFile.h"

namespace kestrane {
namespace {

constexpr char kSeparator = '=';

bool IsUsEntity(long dxcc) { return dxcc == 6 || dxcc == 110 || dxcc == 291; }

// A real state table is a few kilobytes; anything near this bound is not
// one, and reading it whole would cost memory without limit.
constexpr std::size_t kMaxStateTableBytes = std::size_t{1} << 20;

// Reads a whole number the lenient way: leading spaces, an optional sign,
// then the digits up to the first other byte; no digits, or far too many,
// give 0.
long LenientWholeNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (!text.empty() && text.front() == '+' && text.substr(1, 1) != "-") text.remove_prefix(1);
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

void StateTable::Load(const std::string& startDir) {
    stateList_.clear();
    const std::string path = startDir + "/" + std::string(datafolder::kStateTable);
    std::error_code error;
    loaded_ = std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
    if (!loaded_) return;
    std::vector<std::string> lines =
        SplitTextLines(ReadWholeFile(SystemFile::OpenRegularForReading(path, SystemFile::ReadLock::Shared),
                                     kMaxStateTableBytes, "it is larger than 1 MiB, far too large for a state table"));
    // Sorted by bytes with a to z folded to A to Z, so that [\]^_` come
    // after the letters.
    std::stable_sort(lines.begin(), lines.end(), LessIgnoringAsciiCase);
    stateList_ = std::move(lines);
}

std::optional<std::string_view> StateTable::ValueFor(std::string_view key) const {
    // A name ends at the first "=", so a key holding one names no entry.
    if (key.find(kSeparator) != std::string_view::npos) return std::nullopt;
    const std::string prefix = std::string(key) + kSeparator;
    // Entries named key are exactly the lines that start with key + "=",
    // and those stand together in the sorted list.
    const auto first = std::lower_bound(stateList_.begin(), stateList_.end(), prefix, LessIgnoringAsciiCase);
    if (first == stateList_.end() || !StartsWithIgnoringAsciiCase(*first, prefix)) return std::nullopt;
    return std::string_view(*first).substr(prefix.size());
}

std::optional<std::string_view> StateTable::StateFor(std::string_view dxccNumber, std::string_view key) const {
    if (!loaded_ || !IsUsEntity(LenientWholeNumber(dxccNumber))) return std::nullopt;
    return ValueFor(key);
}

}  // namespace kestrane
