/*
 * Checks ReadToEnd against in-memory sources whose Read fills a buffer and returns how many bytes
 * it gave. One source runs dry after a fixed text, one never ends and one throws. Between them
 * they pin down the three outcomes: the whole text, nullopt past the cap, and the source's own
 * exception.
 */
#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ReadToEnd.h"

namespace kestrane {
namespace {

// Hands out its text a few bytes at a time, as a pipe does.
class TrickleSource {
public:
    TrickleSource(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}

    std::size_t Read(char* buffer, std::size_t size) {
        // Once the text is used up this is 0, which marks the end. With 5 bytes left, a step of
        // 1000 and room for 64, it is 5.
        const std::size_t count = std::min({size, step_, text_.size() - position_});
        std::copy_n(text_.data() + position_, count, buffer);
        position_ += count;
        return count;
    }

private:
    std::string text_;
    std::size_t step_;
    std::size_t position_ = 0;
};

TEST(ReadToEnd, ReadsEverythingUpToAndIncludingTheCap) {
    const std::string text(200 * 1024 + 3, 'x');
    // The text has 204803 bytes: steps of 1000 need at least 205 reads, while a step of 1 MiB
    // leaves only the caller's buffer to limit a read.
    for (const std::size_t step : {std::size_t{1000}, std::size_t{1} << 20}) {
        TrickleSource source(text, step);
        EXPECT_EQ(ReadToEnd(source, text.size()), text) << step;
    }
    TrickleSource empty("", 10);
    // A cap of 0 is met by an empty source, so the result is an empty string and not nullopt.
    EXPECT_EQ(ReadToEnd(empty, 0), "");
}

// Like /dev/zero: never ends.
struct EndlessSource {
    std::size_t handedOut = 0;
    std::size_t Read(char* buffer, std::size_t size) {
        std::fill_n(buffer, size, 'z');
        handedOut += size;
        return size;
    }
};

TEST(ReadToEnd, GivesNothingOnceTheSourceHandsOutMoreThanTheCap) {
    const std::string text(300 * 1024, 'x');
    TrickleSource source(text, 1000);
    // One byte too many is enough: 307200 bytes against a cap of 307199.
    EXPECT_EQ(ReadToEnd(source, text.size() - 1), std::nullopt);

    constexpr std::size_t kCap = std::size_t{1} << 20;
    EndlessSource endless;
    EXPECT_EQ(ReadToEnd(endless, kCap), std::nullopt);
    EXPECT_LT(endless.handedOut, 2 * kCap);  // not read on past the cap
}

struct FailingSource {
    std::size_t Read(char*, std::size_t) { throw std::runtime_error("cannot read"); }
};

TEST(ReadToEnd, LeavesTheSourcesFailureToTheSource) {
    FailingSource source;
    EXPECT_THROW(ReadToEnd(source, 10), std::runtime_error);
}

}  // namespace
}  // namespace kestrane
