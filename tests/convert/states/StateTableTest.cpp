#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConversionError.h"
#include "StateTable.h"
#include "TempDir.h"

namespace kestrane {
namespace {

using namespace std::string_literals;
using testing::TempDir;
using testing::WriteBytes;

class StateTableTest : public ::testing::Test {
protected:
    void Load(const std::string& contents) {
        WriteBytes(dir.File("States.txt"), contents);
        table.Load(dir.path().string());
    }
    std::optional<std::string_view> State(std::string_view number, std::string_view key) const {
        return table.StateFor(number, key);
    }

    TempDir dir;
    StateTable table;
};

TEST_F(StateTableTest, UsEntitiesGetTheValueOfTheirKey) {
    Load("NY=New York\r\nTX=Texas\r\n");
    EXPECT_EQ(State("291", "tx"), "Texas");
    EXPECT_EQ(State("6", "TX"), "Texas");
    EXPECT_EQ(State("110", "TX"), "Texas");
    EXPECT_EQ(State("291", "CA"), std::nullopt);
    EXPECT_EQ(State("1", "TX"), std::nullopt);
    EXPECT_EQ(State("", "TX"), std::nullopt);
}

TEST_F(StateTableTest, NumberTextIsReadLeniently) {
    Load("TX=Texas");
    EXPECT_EQ(State(" 291", "TX"), "Texas");
    EXPECT_EQ(State("+6", "TX"), "Texas");
    EXPECT_EQ(State("291abc", "TX"), "Texas");
    EXPECT_EQ(State("2910", "TX"), std::nullopt);
    EXPECT_EQ(State("99999999999999999999999", "TX"), std::nullopt);
}

TEST_F(StateTableTest, EntryNamesAndValuesAreTakenAsTheyStand) {
    Load("TX=Lone Star=State\nOK=\nCA = California\nFL");
    EXPECT_EQ(table.ValueFor("TX"), "Lone Star=State");
    EXPECT_EQ(State("291", "OK"), "");
    EXPECT_EQ(table.ValueFor("CA"), std::nullopt);
    EXPECT_EQ(table.ValueFor("CA "), " California");
    EXPECT_EQ(table.ValueFor("FL"), std::nullopt);
    EXPECT_EQ(table.ValueFor("TX=Lone Star"), std::nullopt);
}

TEST_F(StateTableTest, RepeatedNameGivesTheFirstInSortedOrder) {
    // Lines sort by their bytes with a to z folded to A to Z, so that
    // [\]^_` come after every letter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TX=Texas\nTX=Tejas\n", "Tejas"},
        {"TX=te_as\nTX=texas\n", "texas"},
        {"TX=Te`as\nTX=TeXas\n", "TeXas"},
        {"TX=Te@as\nTX=Texas\n", "Te@as"},
    };
    for (const auto& [contents, first] : cases) {
        Load(contents);
        EXPECT_EQ(table.ValueFor("TX"), first) << contents;
    }
}

TEST_F(StateTableTest, NamesThatSortAroundTheKeyDoNotHideIt) {
    Load("TX0=zero\nTX-A=dash\ntx=texas\nTXA=letter\nT=t\n");
    EXPECT_EQ(table.ValueFor("TX"), "texas");
    EXPECT_EQ(table.ValueFor("txa"), "letter");
    EXPECT_EQ(table.ValueFor("T"), "t");
}

TEST_F(StateTableTest, AnyLineEndAndTheFirstNulEndTheText) {
    Load("\r\nAK=Alaska\rHI=Hawaii\n\nno entry\r\nWA=Washington\0GA=Georgia\n"s);
    EXPECT_EQ(table.ValueFor("AK"), "Alaska");
    EXPECT_EQ(table.ValueFor("HI"), "Hawaii");
    EXPECT_EQ(table.ValueFor("WA"), "Washington");
    EXPECT_EQ(table.ValueFor("GA"), std::nullopt);
}

TEST(TextLines, SplitOnEveryKindOfLineEnd) {
    EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\n\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SplitTextLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(SplitTextLines("").empty());
}

TEST_F(StateTableTest, EmptyFileIsLoadedAndMatchesNothing) {
    Load("");
    EXPECT_TRUE(table.StatesLoaded());
    EXPECT_EQ(State("291", ""), std::nullopt);
}

TEST_F(StateTableTest, NoFileOrAFolderOfThatNameLeavesTheTableUnloaded) {
    table.Load(dir.path().string());
    EXPECT_FALSE(table.StatesLoaded());
    std::filesystem::create_directory(dir.path() / "States.txt");
    table.Load(dir.path().string());
    EXPECT_FALSE(table.StatesLoaded());
}

TEST_F(StateTableTest, FileHeldByAnotherProgramIsAClearErrorAndAnEmptyLoadedTable) {
    WriteBytes(dir.File("States.txt"), "TX=Texas\n");
    const int holder = ::open(dir.File("States.txt").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    try {
        table.Load(dir.path().string());
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find(dir.File("States.txt")), std::string::npos);
    }
    ::close(holder);
    EXPECT_TRUE(table.StatesLoaded());
    EXPECT_EQ(State("291", "TX"), std::nullopt);
}

}  // namespace
}  // namespace kestrane
