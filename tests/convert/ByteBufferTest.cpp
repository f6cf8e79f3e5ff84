#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ByteBuffer.h"

namespace kestrane {
namespace {

// Appends of every size keep the bytes that were there, however often the
// buffer grows on the way.
TEST(ByteBuffer, GrowingKeepsEveryByteInOrder) {
    ByteBuffer buffer;
    std::string expected;
    char fill = 'a';
    for (const std::size_t size : {0u, 1u, 255u, 256u, 3u, 70000u, 1u, 300000u}) {
        const std::string piece(size, fill++);
        buffer.Append(piece);
        expected += piece;
        buffer.Append('|');
        expected += '|';
        ASSERT_EQ(buffer.View(), expected);
    }
    EXPECT_GE(buffer.Capacity(), buffer.Size());
}

// Every length up to past the short-copy paths, with bytes that all differ,
// so that a piece copied to the wrong place or left out shows.
TEST(ByteBuffer, AppendCopiesEveryLengthExactly) {
    std::string source;
    for (int i = 0; i < 40; ++i) source.push_back(static_cast<char>('A' + i));
    for (std::size_t length = 0; length <= source.size(); ++length) {
        ByteBuffer buffer;
        buffer.Append("<");
        buffer.Append(std::string_view(source).substr(0, length));
        buffer.Append(">");
        EXPECT_EQ(buffer.View(), "<" + source.substr(0, length) + ">") << length;
    }
}

TEST(ByteBuffer, ExtendHandsOutTheNewBytesAtTheEnd) {
    ByteBuffer buffer;
    buffer.Append("head:");
    char* tail = buffer.Extend(3);
    tail[0] = 'x';
    tail[1] = 'y';
    tail[2] = 'z';
    EXPECT_EQ(buffer.View(), "head:xyz");
}

TEST(ByteBuffer, TruncateAndDropFrontKeepTheRightPart) {
    ByteBuffer buffer;
    buffer.Append("0123456789");
    buffer.Truncate(7);
    EXPECT_EQ(buffer.View(), "0123456");
    buffer.DropFront(3);
    EXPECT_EQ(buffer.View(), "3456");
    buffer.DropFront(4);
    EXPECT_TRUE(buffer.Empty());
    buffer.Append("again");
    EXPECT_EQ(buffer.View(), "again");
}

TEST(ByteBuffer, ReserveKeepsTheBytesAndReleaseGivesTheMemoryBack) {
    ByteBuffer buffer;
    buffer.Append("kept");
    buffer.Reserve(1 << 20);
    EXPECT_GE(buffer.Capacity(), std::size_t{1} << 20);
    EXPECT_EQ(buffer.View(), "kept");
    buffer.Release();
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_TRUE(buffer.Empty());
}

TEST(ByteBuffer, MoveTakesTheBytesAndLeavesAnEmptyBuffer) {
    ByteBuffer from;
    from.Append("moved");
    ByteBuffer to(std::move(from));
    EXPECT_EQ(to.View(), "moved");
    EXPECT_TRUE(from.Empty());  // NOLINT(bugprone-use-after-move): a moved-from buffer is empty
    from.Append("reused");
    EXPECT_EQ(from.View(), "reused");
    to = std::move(from);
    EXPECT_EQ(to.View(), "reused");
}

}  // namespace
}  // namespace kestrane
