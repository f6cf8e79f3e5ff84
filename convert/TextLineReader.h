#pragma once

#include <string>
#include <vector>

#include "SystemFile.h"

namespace kestrane {

// Reads a .TXT source line by line, as single bytes:
// - a line is the bytes up to the next LF; every CR is left out of the text;
// - the end of the data also ends a line, so a final line break makes no
//   further empty line;
// - a Ctrl-Z anywhere ends the data; the text before it is still its line.
// The source itself is read in large blocks.
class TextLineReader {
public:
    explicit TextLineReader(SystemFile& source);

    void ReadLine(std::string& line);
    // True when no byte follows the last line read, or a Ctrl-Z ended the data.
    bool AtEnd();

private:
    bool Refill();

    SystemFile& source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool dataEnded_ = false;
};

}  // namespace kestrane
