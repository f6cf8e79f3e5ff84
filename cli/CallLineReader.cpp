/*
 * Turns a byte stream into lines, wherever the blocks happen to break, and hands each to a
 * callback. ReadCallLines feeds blocks to a CallLineSplitter, which carries an unfinished line
 * from one Feed to the next. Blocks must therefore arrive in order, with Finish last.
 */
#include "CallLineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "ConversionError.h"
#include "StopRequest.h"

namespace kestrane::cli {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// What one read gives, which may be less than a block: a terminal or a pipe
// hands over what has been typed or sent so far. 0 at the end.
std::size_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            throw ConversionError(std::string("Cannot read standard input: ") + std::strerror(errno));
        }
        // A non-blocking descriptor with nothing to read yet waits here instead of spinning.
        WaitUntilReady(fd, POLLIN);
    }
}

}  // namespace

// Counts the full length but stores at most kMaxLineBytes, so an endless line cannot fill memory
// and a length above the stored size shows that it was cut.
void CallLineSplitter::Keep(std::string_view part) {
    length_ += part.size();
    if (kept_.size() < kMaxLineBytes) kept_.append(part.substr(0, kMaxLineBytes - kept_.size()));
}

void CallLineSplitter::Feed(std::string_view bytes, const CallLineHandler& onLine) {
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1)) {
        Keep(bytes.substr(0, end));
        onLine(CallLine{kept_, length_});
        kept_.clear();
        length_ = 0;
    }
    Keep(bytes);
}

void CallLineSplitter::Finish(const CallLineHandler& onLine) {
    // Delivers a last line that lacks its newline; input ending in a newline gives no extra empty
    // line.
    if (length_ > 0) onLine(CallLine{kept_, length_});
    kept_.clear();
    length_ = 0;
}

void ReadCallLines(int fd, const CallLineHandler& onLine, const std::function<void()>& afterBlock) {
    CallLineSplitter lines;
    std::vector<char> block(kBlockSize);
    for (std::size_t got; (got = ReadSome(fd, block.data(), block.size())) > 0;) {
        lines.Feed(std::string_view(block.data(), got), onLine);
        if (afterBlock) afterBlock();
    }
    lines.Finish(onLine);
}

}  // namespace kestrane::cli
