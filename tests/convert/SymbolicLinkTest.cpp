// Nothing that a run writes goes through a symbolic link that ends its
// path, whoever planted it: an output that is a link is taken away and a
// file of its own made, by either reader; a problem file that is a link
// stops the run, naming it. Links among the folders of a path are followed
// as ever.

#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "SystemFile.h"

namespace kestrane::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string TextLine(const std::string& call) {
    return "06/15/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";
}

// A .DAT log of one contact with call.
std::string DatLog(const std::string& call) {
    std::string record(256, ' ');
    record.replace(0, 6, "070615");
    record.replace(7, 4, "1432");
    record.replace(12, call.size(), call);
    return std::string(261, 'H') + record;
}

struct Reader {
    const char* sourceName;
    std::function<std::string(const std::string&)> log;  // of one contact with the call
    std::string header;
};

const Reader kTextReader{"qso.txt", TextLine, kTextHeader};
const Reader kFixedReader{"log.dat", DatLog, kFixedHeader};

// Where a planted link leads: a file that must stay as it is, or a name
// that nothing may create.
struct LinkCase {
    const char* label;
    const Reader* reader;
    bool dangling;
    friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.label; }
};

const auto kLinkCases = ::testing::Values(LinkCase{"TextReaderLinkToAFile", &kTextReader, false},
                                          LinkCase{"TextReaderLinkToNothing", &kTextReader, true},
                                          LinkCase{"FixedReaderLinkToAFile", &kFixedReader, false},
                                          LinkCase{"FixedReaderLinkToNothing", &kFixedReader, true});

class LinkTest : public ConversionTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    // Plants link, leading to victim.txt (holding "keep me") or to the
    // missing absent.txt.
    void PlantLink(const std::string& link) {
        WriteBytes(dir.File("victim.txt"), "keep me");
        fs::create_symlink(dir.File(GetParam().dangling ? "absent.txt" : "victim.txt"), link);
    }
    RunSummary Convert(const std::string& call) {
        choices.sourcePath = dir.File(GetParam().reader->sourceName);
        choices.sourceKind = ClassifySource(choices.sourcePath);
        WriteBytes(choices.sourcePath, GetParam().reader->log(call));
        return conversion.Start(choices);
    }
    void ExpectLinkTargetUntouched() const {
        EXPECT_EQ(ReadBytes(dir.File("victim.txt")), "keep me");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("absent.txt"))));
    }
};

class OutputLink : public LinkTest {};

TEST_P(OutputLink, IsReplacedByAFileOfItsOwn) {
    PlantLink(choices.outputPath);
    const RunSummary summary = Convert("K1ABC");
    EXPECT_EQ(summary.recordsWritten, 1);
    EXPECT_FALSE(fs::is_symlink(choices.outputPath));
    EXPECT_TRUE(fs::is_regular_file(choices.outputPath));
    EXPECT_THAT(Output(), StartsWith(GetParam().reader->header));
    ExpectLinkTargetUntouched();
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputLink, kLinkCases, [](const auto& info) { return info.param.label; });

class ProblemFileLink : public LinkTest {};

TEST_P(ProblemFileLink, StopsTheRunNamingIt) {
    PlantLink(dir.File("KSTR.ERR"));
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    std::string message;
    try {
        Convert("A1");
        ADD_FAILURE() << "the run went on";
    } catch (const ConversionError& error) {
        message = error.what();
    }
    EXPECT_THAT(message, HasSubstr("\"" + dir.File("KSTR.ERR") + "\""));
    EXPECT_THAT(message, HasSubstr("symbolic link"));
    EXPECT_TRUE(fs::is_symlink(dir.File("KSTR.ERR")));
    ExpectLinkTargetUntouched();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProblemFileLink, kLinkCases, [](const auto& info) { return info.param.label; });

// An output link to the start-up folder's own files is refused as before,
// by either reader, and before the link is taken away.
class RunFileLink : public ConversionTest, public ::testing::WithParamInterface<const Reader*> {};

TEST_P(RunFileLink, IsRefusedAndLeftInPlace) {
    WriteBytes(dir.File("lookup.mdb"), "database");
    fs::create_symlink(dir.File("lookup.mdb"), choices.outputPath);
    choices.sourcePath = dir.File(GetParam()->sourceName);
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, GetParam()->log("K1ABC"));
    try {
        conversion.Start(choices);
        ADD_FAILURE() << "the run went on";
    } catch (const ConversionError& error) {
        EXPECT_THAT(error.what(), HasSubstr("lookup.mdb"));
    }
    EXPECT_TRUE(fs::is_symlink(choices.outputPath));
    EXPECT_EQ(ReadBytes(dir.File("lookup.mdb")), "database");
}

INSTANTIATE_TEST_SUITE_P(Readers, RunFileLink, ::testing::Values(&kTextReader, &kFixedReader),
                         [](const auto& info) { return std::string(info.param == &kTextReader ? "Text" : "Fixed"); });

// The file a run creates, with what happens to a link there: a link planted
// after the old output was taken away must be refused, not followed.
struct CreateCase {
    const char* label;
    std::function<void(const TempDir&)> plant;
    const char* path;
    bool created;
    friend void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.label; }
};

class CreateOrEmptyLocked : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateOrEmptyLocked, NeverFollowsALinkAtTheEndOfThePath) {
    TempDir dir;
    WriteBytes(dir.File("victim.txt"), "keep me");
    fs::create_directory(dir.path() / "real");
    GetParam().plant(dir);
    const std::string path = dir.File(GetParam().path);
    try {
        SystemFile file = SystemFile::CreateOrEmptyLocked(path);
        file.Write("new");
        EXPECT_TRUE(GetParam().created) << "a link was written through";
    } catch (const ConversionError& error) {
        EXPECT_FALSE(GetParam().created) << error.what();
        EXPECT_THAT(error.what(), HasSubstr("\"" + path + "\": it is a symbolic link"));
    }
    EXPECT_EQ(ReadBytes(dir.File("victim.txt")), "keep me");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("absent.txt"))));
    if (GetParam().created) {
        EXPECT_EQ(ReadBytes(path), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateOrEmptyLocked,
    ::testing::Values(
        CreateCase{"LinkToAFile", [](const TempDir& d) { fs::create_symlink(d.File("victim.txt"), d.File("o")); },
                   "o", false},
        CreateCase{"LinkToNothing", [](const TempDir& d) { fs::create_symlink(d.File("absent.txt"), d.File("o")); },
                   "o", false},
        CreateCase{"LinkedFolder",
                   [](const TempDir& d) { fs::create_directory_symlink(d.path() / "real", d.path() / "linked"); },
                   "linked/o", true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kestrane::testing
