#pragma once

#include <string>
#include <vector>

#include "SystemFile.h"

namespace kestrane {

// Reads a .TXT source line by line, as single bytes:
// - a line is the bytes up to the next LF; every CR is left out of the text;
// - the end of the data also ends a line, so a final line break makes no
//   further empty line;
// - a Ctrl-Z anywhere ends the data; the text before it is still its line;
// - a UTF-8 byte-order mark at the very start is skipped.
// The source itself is read in large blocks.
class TextLineReader {
public:
    explicit TextLineReader(SystemFile& source);

    // A line longer than this is no log line: only its first kMaxLineBytes
    // are kept, so that memory stays bounded whatever the source holds.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    // Reads the next line into line and returns its whole length in bytes
    // (CRs left out). A length above line.size() means the line was too
    // long and holds only its start.
    std::size_t ReadLine(std::string& line);
    // True when no byte follows the last line read, or a Ctrl-Z ended the data.
    bool AtEnd();

private:
    bool Refill();
    void Keep(std::string& line, std::size_t stop);

    SystemFile& source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool atStart_ = true;
    bool dataEnded_ = false;
    std::size_t lineLength_ = 0;
};

// The problem line of a line that was too long: its first 1,024 bytes and
// its length.
std::string OverlongLineProblem(const std::string& start, std::size_t length);

}  // namespace kestrane
