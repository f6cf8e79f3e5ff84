#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

// The state table States.txt of the start-up folder: name=value lines that
// give the state field of contacts with the USA, Alaska and Hawaii.
//
// File: single bytes in lines ending CR LF, CR or LF; the text ends at the
// first NUL. Every line is kept as it is; a line with "=" is an entry whose
// name is the text before the first "=" and whose value is the rest. Names
// compare without regard to ASCII letter case.
class StateTable {
public:
    // Loads StartDir/States.txt. No file there (a folder does not count)
    // leaves the table unloaded. A file that cannot be read raises a
    // ConversionError naming it, and leaves the table loaded but empty.
    void Load(const std::string& startDir);

    bool StatesLoaded() const { return loaded_; }
    // The value of the first entry, in sorted order, whose name is key.
    std::optional<std::string_view> ValueFor(std::string_view key) const;

    // The state step of a .TXT record: dxccNumber is what the resolver
    // returned for it, key its column 17. The value of its State field, for
    // entities 6, 110 and 291 when key names an entry; nothing otherwise.
    std::optional<std::string_view> StateFor(std::string_view dxccNumber, std::string_view key) const;

private:
    bool loaded_ = false;
    std::vector<std::string> stateList_;  // every line, sorted without regard to case
};

// Splits text into lines at CR LF, CR or LF; the text ends at its first NUL.
// A last line without a line end counts; a final line end adds no line.
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace kestrane
