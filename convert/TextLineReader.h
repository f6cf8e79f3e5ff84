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
// - a line of nothing but bytes 0-32 is no line: it is passed over, as the
//   CR LF CR LF at the end of many exports is;
// - a Ctrl-Z ends the data only when nothing but bytes 0-32 follow it (the
//   end-of-file mark of old editors); anywhere else it is dropped and
//   reading goes on, so that two logs joined byte for byte read whole:
//   "a\x1a\r\n" is the line "a", "a\x1a  \r\n" too, "a\r\n\x1ab" the
//   lines "a" and "b", "a\x1ab" the line "ab";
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

    // True when no line follows the last one read.
    bool AtEnd();
    // The next line; only while !AtEnd().
    SourceLine ReadLine();

private:
    // A line as the source holds it, Ctrl-Z bytes dropped; cut is where the
    // first Ctrl-Z stood after which only bytes 0-32 follow in the line.
    struct RawLine {
        SourceLine line;
        bool blank = true;  // no byte above 32
        std::size_t cut = std::string_view::npos;
    };

    bool Refill();
    void SkipByteOrderMark();
    // The next line of the source into pending_; false at the end of the data.
    bool NextRawLine();
    // The next line when it ends with LF or CR LF inside the block and holds
    // no other CR and no Ctrl-Z: its text is a view of the block. False
    // otherwise, and nothing is consumed.
    bool TakeLineInBlock();
    // Any other line, gathered byte run by byte run into carry_.
    void GatherLine();
    void Keep(std::size_t stop);

    SystemFile& source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool atStart_ = true;
    std::string carry_;
    RawLine pending_;
    bool hasPending_ = false;
    std::string held_;  // a line kept while the reader looks past it
};

}  // namespace kestrane
