/*
 * Checks ColumnIndex on a generated one-column table, first by exact lookup and then by longest
 * leading key.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColumnIndex.h"

namespace kestrane::lookup {
namespace {

// Enough keys that the index's hash filter and slots are both well filled.
TableData ManyKeys(std::size_t count) {
    TableData table{"Keys", {{"key", ColumnKind::Text}}, {}};
    // Row i holds K followed by 7 * i, so the row number can be worked out from the key and the
    // numbers between multiples are absent.
    for (std::size_t i = 0; i < count; ++i) table.cells.emplace_back("K" + std::to_string(i * 7));
    return table;
}

TEST(ColumnIndex, FindsEveryKeyIgnoringCaseAndNoOtherText) {
    const TableData table = ManyKeys(20000);
    const ColumnIndex index(table, 0);
    for (std::size_t i = 0; i < 20000; ++i) {
        const std::span<const std::uint32_t> rows = index.Find("k" + std::to_string(i * 7));
        ASSERT_EQ(rows.size(), 1u) << i;
        EXPECT_EQ(rows[0], i);
        // 7 * i + 1 is never a multiple of 7, so this text is close to a key without being one.
        EXPECT_TRUE(index.Find("K" + std::to_string(i * 7 + 1)).empty()) << i;
        EXPECT_TRUE(index.Find("X" + std::to_string(i * 7)).empty()) << i;
    }
}

TEST(ColumnIndex, LongestPrefixOfIsTheLongestLeadingKey) {
    const TableData table = ManyKeys(20000);
    const ColumnIndex index(table, 0);
    EXPECT_EQ(index.LongestPrefixOf("K14ABC"), 3u);       // K14 = 2 * 7
    EXPECT_EQ(index.LongestPrefixOf("k139993/P"), 7u);    // K139993 = 19999 * 7, the last key
    // K1 is the start of K14 but not itself a key; the key has to fit inside the text, not the
    // other way round.
    EXPECT_EQ(index.LongestPrefixOf("K1"), 0u);
    EXPECT_EQ(index.LongestPrefixOf("QK14"), 0u);
    EXPECT_EQ(index.LongestPrefixOf(""), 0u);
}

}  // namespace
}  // namespace kestrane::lookup
