#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "FileLock.h"
#include "IsolatedTableLoad.h"
#include "LookupFixture.h"
#include "LookupTables.h"

namespace kestrane::lookup {
namespace {

using testing::AliasRow;
using testing::AliasTable;
using testing::CountryTable;
using testing::ReadBytes;
using testing::SomeCountries;
using testing::TempDir;
using testing::WriteLookup;
using testing::WriteSomeLookup;

// A database file read into memory, and the lock that keeps other
// programs out of it while it is held.
struct LoadedLookupFile {
    std::shared_ptr<const FileLock> lock;
    LoadedTables content;
};

// Locks the file, keeping held when it is on the file, and reads its
// tables, as the lookup connection does.
LoadedLookupFile Open(const std::string& path, std::shared_ptr<const FileLock> held = nullptr) {
    LoadedLookupFile loaded{LockFile(path, std::move(held)), {}};
    loaded.content = LoadTablesIsolated(loaded.lock->Get(), path);
    return loaded;
}

const TableData& TableNamed(const LoadedLookupFile& loaded, const std::string& name) {
    for (const TableData& table : loaded.content.tables)
        if (table.name == name) return table;
    throw std::runtime_error("no table " + name);
}

std::string EveryByteButNul() {
    std::string bytes;
    for (int b = 1; b <= 255; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(JetFile, ValuesComeBackAsWritten) {
    const TempDir folder;
    jet::Table values{"Values", {{"Tag", jet::ColumnType::Text}, {"Text", jet::ColumnType::Text},
                                 {"Number", jet::ColumnType::LongInteger}}, {}};
    values.rows = {
        {std::string("null"), std::monostate{}, std::monostate{}},
        {std::string("empty"), std::string(), std::int32_t{0}},
        {std::string("bytes"), EveryByteButNul(), std::numeric_limits<std::int32_t>::min()},
        {std::string("quotes"), std::string("\"'\"\"; --"), std::numeric_limits<std::int32_t>::max()},
    };
    const LoadedLookupFile loaded = Open(WriteLookup(folder, {values}));
    const TableData& table = TableNamed(loaded, "Values");
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.columns[1], "Text");
    ASSERT_EQ(table.RowCount(), 4u);
    const std::string everyByte = EveryByteButNul();
    const std::vector<std::tuple<std::string, Cell, Cell>> expected = {
        {"null", std::nullopt, std::nullopt},
        {"empty", Cell(""), Cell("0")},
        {"bytes", Cell(everyByte), Cell("-2147483648")},
        {"quotes", Cell("\"'\"\"; --"), Cell("2147483647")},
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const auto& [tag, text, number] = expected[row];
        SCOPED_TRACE(tag);
        EXPECT_EQ(table.At(row, 0), tag);
        EXPECT_EQ(table.At(row, 1), text);
        EXPECT_EQ(table.At(row, 2), number);
    }
}

// A column that has lost its name, as in a damaged file, comes back as a
// column named "", its values with it; the tables around it are read too,
// and so is a table of nothing but such columns, the last one read.
TEST(JetFile, ColumnsWithoutANameComeBackNamedEmpty) {
    const TempDir folder;
    const jet::Table unnamed{"Unnamed", {{"", jet::ColumnType::Text}, {"Kept", jet::ColumnType::LongInteger}},
                             {{std::string("first"), std::int32_t{1}}}};
    const jet::Table allUnnamed{"AllUnnamed", std::vector<jet::Column>(6, {"", jet::ColumnType::Text}), {}};
    const LoadedLookupFile loaded = Open(WriteLookup(folder, {unnamed, CountryTable(SomeCountries()), allUnnamed}));
    const TableData& table = TableNamed(loaded, "Unnamed");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"", "Kept"}));
    ASSERT_EQ(table.RowCount(), 1u);
    EXPECT_EQ(table.At(0, 0), Cell("first"));
    EXPECT_EQ(table.At(0, 1), Cell("1"));
    EXPECT_EQ(TableNamed(loaded, "C_List").RowCount(), SomeCountries().size());
    EXPECT_EQ(TableNamed(loaded, "AllUnnamed").columns, std::vector<std::string>(6, ""));
}

// The text as UCS-2 code units, little-endian, as Jet stores text that it
// does not compress.
std::string Ucs2Of(const std::vector<std::uint16_t>& units) {
    std::string bytes;
    for (const std::uint16_t unit : units) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

// Text is single bytes: a character beyond Latin-1 comes back as "?", and
// so does each half of a surrogate pair.
TEST(JetFile, CharactersBeyondLatin1BecomeQuestionMarks) {
    const TempDir folder;
    // Two characters are stored uncompressed; each placeholder is then
    // replaced in the file by a code unit that Latin-1 cannot hold.
    const std::vector<std::pair<std::vector<std::uint16_t>, std::string>> cases = {
        {{0x20AC, 0x0035}, "?5"},  // euro sign
        {{0xD83D, 0xDE00}, "??"},  // one character outside the first 65,536
        {{0x00F6, 0x0100}, "\xF6?"},
    };
    jet::Table values{"Values", {{"Text", jet::ColumnType::Text}}, {}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        values.rows.push_back({std::string{static_cast<char>(0xA0 + i), static_cast<char>(0xB0 + i)}});
    }
    const std::string path = WriteLookup(folder, {values});
    std::string bytes = ReadBytes(path);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto first = static_cast<std::uint16_t>(0xA0 + i);
        const std::string placeholder = Ucs2Of({first, static_cast<std::uint16_t>(first + 0x10)});
        const std::size_t at = bytes.find(placeholder, 4096);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(bytes.find(placeholder, at + 1), std::string::npos) << "placeholder " << i << " is not unique";
        bytes.replace(at, placeholder.size(), Ucs2Of(cases[i].first));
    }
    testing::WriteBytes(path, bytes);
    const LoadedLookupFile loaded = Open(path);
    const TableData& table = TableNamed(loaded, "Values");
    ASSERT_EQ(table.RowCount(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(table.At(i, 0), cases[i].second) << i;
}

TEST(JetFile, ManyRowsAreAllReadAndFoundIgnoringCase) {
    const TempDir folder;
    std::vector<AliasRow> aliases;
    for (int i = 0; i < 30000; ++i) aliases.push_back({"p" + std::to_string(i), "C" + std::to_string(i % 400)});
    aliases.push_back({"P12345", "K"});  // the same prefix in another letter case
    const LoadedLookupFile loaded = Open(WriteLookup(folder, {AliasTable(aliases), CountryTable(SomeCountries())}));
    const TableData& alias = TableNamed(loaded, "Alias");
    ASSERT_EQ(alias.RowCount(), 30001u);
    EXPECT_EQ(alias.At(29999, 0), "p29999");
    EXPECT_EQ(alias.At(29999, 1), "C399");

    const LookupTables tables = LookupTables::FromLoaded(loaded.content.tables);
    EXPECT_EQ(tables.AliasRowCount(), 30001u);
    EXPECT_EQ(tables.AliasRows("P29999").size(), 1u);
    EXPECT_EQ(tables.AliasRows("P12345").size(), 2u);
    EXPECT_EQ(tables.LongestKnownPrefix("P123456").length, 6u);
    EXPECT_EQ(tables.LongestKnownPrefix("P123456").rows.size(), 2u);  // the rows of P12345
}

TEST(JetFile, AnOpenDatabaseKeepsOtherProgramsOutUntilClosed) {
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    LoadedLookupFile first = Open(path);
    LoadedLookupFile again = Open(path, first.lock);  // the same program may open it again
    EXPECT_EQ(TableNamed(again, "C_List").RowCount(), 5u);

    const int outsider = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(outsider, 0);
    EXPECT_NE(::flock(outsider, LOCK_SH | LOCK_NB), 0);
    EXPECT_THROW(Open(path), DatabaseError);  // another program
    first.lock.reset();
    EXPECT_NE(::flock(outsider, LOCK_SH | LOCK_NB), 0);
    again.lock.reset();
    EXPECT_EQ(::flock(outsider, LOCK_SH | LOCK_NB), 0);
    ::close(outsider);
}

// The message of the DatabaseError that action throws; empty when it
// throws none. Any other exception, or a crash, fails the test.
std::string DatabaseErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.what();
    }
    return "";
}

bool SaysDamaged(const std::string& message) { return message.find("is damaged or not a database") != std::string::npos; }

constexpr std::size_t kPageSize = 4096;

// libmdb dereferences a null pointer when a table's usage map points to a
// row that its page does not have; found by the open-path fuzzer. Only the
// reader process may die of it.
std::string UsageMapPointingNowhere(std::string bytes) {
    constexpr std::size_t kUsageMapRow = 0x37;  // in a Jet 4 table definition page
    std::size_t definition = 3;                 // pages 0 to 2: header and catalog
    while ((definition + 1) * kPageSize <= bytes.size() && bytes[definition * kPageSize] != '\x02') ++definition;
    if (definition * kPageSize >= bytes.size()) return "";
    bytes[definition * kPageSize + kUsageMapRow] = static_cast<char>(246);
    return bytes;
}

TEST(JetFile, DamagedFilesGiveAnErrorNeverACrash) {
    const TempDir folder;
    const std::string good = ReadBytes(WriteSomeLookup(folder, "good.mdb"));
    ASSERT_GT(good.size(), 4u * kPageSize);
    std::string noCatalogDefinition = good;
    noCatalogDefinition.replace(2 * kPageSize, kPageSize, std::string(kPageSize, '\xFF'));
    std::string noCatalogRows = good;
    noCatalogRows.replace(good.size() - kPageSize, kPageSize, std::string(kPageSize, '\0'));
    const std::string crashesLibmdb = UsageMapPointingNowhere(good);
    ASSERT_FALSE(crashesLibmdb.empty()) << "no table definition page";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"first page only", good.substr(0, kPageSize)},
        {"cut in the catalog definition", good.substr(0, 2 * kPageSize + 100)},
        {"catalog definition overwritten", noCatalogDefinition},
        {"catalog rows overwritten", noCatalogRows},
        {"usage map points to a missing row", crashesLibmdb},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.Write("damaged.mdb", bytes);
        const std::string message = DatabaseErrorOf([&] { Open(path); });
        EXPECT_TRUE(SaysDamaged(message)) << (message.empty() ? "opened" : message);
    }
}

// A file on which the reader runs out of its own bound on memory, with
// memory to spare for this program, asks for more than a lookup database
// can need: damaged, said as such, never a crash of the reader.
TEST(JetFile, AFileThatTakesTheReadersWholeBoundIsDamaged) {
#ifdef KESTRANE_SANITIZED_BUILD
    GTEST_SKIP() << "the reader sets no bound on memory under AddressSanitizer";
#endif
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    const std::shared_ptr<const FileLock> lock = LockFile(path, nullptr);
    ReaderLimits tight;
    tight.spareAddressSpace = std::size_t{1} << 20;  // far less than the reader itself takes
    const std::string message = DatabaseErrorOf([&] { LoadTablesIsolated(lock->Get(), path, tight); });
    EXPECT_TRUE(SaysDamaged(message)) << message;
    EXPECT_NE(message.find("it needs more memory than a lookup database can"), std::string::npos) << message;
}

TEST(JetFile, AnyOverwrittenPageGivesAnErrorOrTheTablesNeverACrash) {
    const TempDir folder;
    const std::string good = ReadBytes(WriteSomeLookup(folder, "good.mdb"));
    for (std::size_t page = 1; page < good.size() / kPageSize; ++page) {
        for (const char filler : {'\0', '\xFF', '\x55'}) {
            std::string damaged = good;
            damaged.replace(page * kPageSize + 16, kPageSize - 16, std::string(kPageSize - 16, filler));
            const std::string path = folder.Write("damaged.mdb", damaged);
            const std::string message =
                DatabaseErrorOf([&] { LookupTables::FromLoaded(Open(path).content.tables); });
            // An error is a fine answer, if it says what is wrong.
            if (!message.empty()) {
                EXPECT_TRUE(SaysDamaged(message) || message.find("has no table named") != std::string::npos ||
                            message.find("has no field named") != std::string::npos)
                    << "page " << page << ": " << message;
            }
        }
    }
}

}  // namespace
}  // namespace kestrane::lookup
