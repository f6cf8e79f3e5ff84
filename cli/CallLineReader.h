#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "TextLineReader.h"

namespace kestrane::cli {

// One line of the calls that lookup reads, without its line feed: bounded
// as a log line is, but with every byte but the line feed kept and counted.
using CallLine = SourceLine;

using CallLineHandler = std::function<void(const CallLine&)>;

// Cuts bytes into lines at every line feed, however the bytes arrive. Like
// a log line, a line keeps only its first kMaxLineBytes, so that memory
// stays bounded whatever the input holds; the rest is only counted.
class CallLineSplitter {
public:
    static constexpr std::size_t kMaxLineBytes = TextLineReader::kMaxLineBytes;

    // Hands every line that bytes complete to onLine, empty ones too.
    void Feed(std::string_view bytes, const CallLineHandler& onLine);
    // Hands on a last line that no line feed ended, if there is one.
    void Finish(const CallLineHandler& onLine);

private:
    void Keep(std::string_view part);

    std::string kept_;
    std::size_t length_ = 0;
};

// Reads descriptor fd (standard input) to its end and hands every line to
// onLine as it arrives. afterBlock, when given, runs after the lines of each
// block read were handed on and before the next read may wait: a program
// that types calls one at a time gets each answer before it sends the next.
// A descriptor that does not block is waited for; a failed read raises a
// ConversionError naming standard input.
void ReadCallLines(int fd, const CallLineHandler& onLine, const std::function<void()>& afterBlock = {});

}  // namespace kestrane::cli
