#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SystemFile.h"

namespace kestrane {

// One line of a .TXT source.
struct SourceLine {
    // The line's text, or only its first TextLineReader::kMaxLineBytes when
    // it is longer. It points into the reader and stays valid until the
    // reader's next ReadLine or AtEnd.
    std::string_view text;
    // The whole line's length in bytes, CRs left out.
    std::size_t length = 0;

    bool TooLong() const { return length > text.size(); }
};

// Reads a .TXT source line by line, as single bytes:
// - a line is the bytes up to the next LF; every CR is left out of the text;
// - the end of the data also ends a line, so a final line break makes no
//   further empty line;
// - a Ctrl-Z anywhere ends the data; the text before it is still its line;
// - a UTF-8 byte-order mark at the very start is skipped.
// The source itself is read in blocks of up to 64 KiB, one read each, so a
// pipe's lines are handed out as they arrive; a line that lies wholly in
// one block, as nearly every line does, is handed out where it lies.
class TextLineReader {
public:
    explicit TextLineReader(SystemFile& source);

    // A line longer than this is no log line: only its first kMaxLineBytes
    // are kept, so that memory stays bounded whatever the source holds.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    SourceLine ReadLine();
    // True when no byte follows the last line read, or a Ctrl-Z ended the data.
    bool AtEnd();

private:
    bool Refill();
    void SkipByteOrderMark();
    // The next line when it ends with LF or CR LF inside the block and holds
    // no other CR: its text is a view of the block. Nothing otherwise, and
    // nothing is consumed.
    bool TakeLineInBlock(SourceLine& line);
    // Any other line, gathered byte run by byte run into carry_.
    SourceLine GatherLine();
    void Keep(std::size_t stop);

    SystemFile& source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool atStart_ = true;
    bool dataEnded_ = false;
    std::string carry_;
    std::size_t lineLength_ = 0;
};

}  // namespace kestrane
