// Checks the page structure that a large table needs, so that the
// round-trip tests really exercise usage maps that point to bitmap pages.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "JetTestTables.h"
#include "JetWriter.h"
#include "LibmdbReader.h"
#include "TempDir.h"

namespace kestrane::jet {
namespace {

constexpr std::size_t kPageBytes = 4096;
constexpr std::uint8_t kDataPageType = 0x01;
constexpr std::uint8_t kBitmapPageType = 0x05;
constexpr std::uint32_t kCatalogDefinitionPage = 2;

struct PageCensus {
    std::size_t pages = 0;
    std::size_t tableDataPages = 0;  // data pages owned by a user table
    std::size_t bitmapPages = 0;
};

// Builds a little-endian 32-bit value: bytes 01 02 00 00 give 0x0201. The cast to unsigned char
// keeps a byte of 0x80 or more from being sign-extended over the higher bits. Four bytes must
// exist from at onwards.
std::uint32_t Uint32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

PageCensus CountPages(const std::string& file) {
    PageCensus census;
    census.pages = file.size() / kPageBytes;
    // Page 0 holds the file header rather than a typed page, so the count starts at page 1. A
    // page's first byte is its type, and a data page has the number of its owner's definition page
    // at offset 4.
    for (std::size_t page = 1; page < census.pages; ++page) {
        const std::size_t start = page * kPageBytes;
        const auto type = static_cast<std::uint8_t>(file[start]);
        const std::uint32_t owner = Uint32At(file, start + 4);
        if (type == kDataPageType && owner != 0 && owner != kCatalogDefinitionPage) ++census.tableDataPages;
        if (type == kBitmapPageType) ++census.bitmapPages;
    }
    return census;
}

TEST(JetWriterLayout, FileIsWholePagesWithJet4Version) {
    testing::TempDir dir;
    const std::string path = dir.File("small.mdb");
    WriteJet4Database(path, {testing::MixedTable("T", testing::GeneratedRows(3, 3))});
    const std::string file = testing::ReadBytes(path);
    // CountPages rounds the page number down, so a partial last page would go unnoticed there.
    ASSERT_EQ(file.size() % kPageBytes, 0u);
    EXPECT_EQ(file[0], '\0');
    EXPECT_EQ(Uint32At(file, 0x14), 1u);
    EXPECT_EQ(CountPages(file).bitmapPages, 0u);
}

TEST(JetWriterLayout, LargeTableUsesBitmapPagesAndIsReadCompletely) {
    testing::TempDir dir;
    const std::string path = dir.File("large.mdb");
    // At about 16 rows per page, 12000 rows take some 750 data pages, well above the 472 checked
    // below.
    const Table table = testing::MixedTable("Large", testing::GeneratedRows(12000, 240));
    WriteJet4Database(path, {table});

    const PageCensus census = CountPages(testing::ReadBytes(path));
    EXPECT_GT(census.tableDataPages, 472u);
    EXPECT_GE(census.bitmapPages, 1u);
    // Equal counts show that libmdb also reaches the rows on pages listed only in bitmap pages.
    EXPECT_EQ(testing::ReadTableWithLibmdb(path, "Large").rows.size(), table.rows.size());
}

}  // namespace
}  // namespace kestrane::jet
