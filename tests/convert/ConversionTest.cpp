#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "CurrentFolderScope.h"
#include "TestName.h"

namespace kestrane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kLine = "06/15/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";

std::string LineFor(const std::string& call) {
    return "06/15/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ConversionError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no ConversionError";
    return {};
}

struct DispatchCase {
    std::string path;
    SourceKind kind;
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.path; }

class SourceDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(SourceDispatch, UpperCasedFileNameChoosesTheReader) { EXPECT_EQ(ClassifySource(GetParam().path), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(Paths, SourceDispatch,
                         ::testing::Values(DispatchCase{"/home/ham/qso.txt", SourceKind::CommaSeparated},
                                           DispatchCase{"/home/ham/QSO.TXT", SourceKind::CommaSeparated},
                                           DispatchCase{"/home/ham/log.Dat", SourceKind::FixedRecord},
                                           DispatchCase{"/home/ham/Logs.dat/qso.txt", SourceKind::CommaSeparated},
                                           DispatchCase{"/home/my.database/log.txt", SourceKind::CommaSeparated},
                                           DispatchCase{"/home/ham/a.txt.dat", SourceKind::FixedRecord},
                                           DispatchCase{"/home/ham/a.dat.txt", SourceKind::FixedRecord},
                                           DispatchCase{"qso.dat.bak", SourceKind::FixedRecord},
                                           DispatchCase{"/home/ham/old.txt/qso.adi", SourceKind::None},
                                           DispatchCase{"/home/ham/qso.adi", SourceKind::None},
                                           DispatchCase{"/home/ham/qsotxt", SourceKind::None}),
    [](const auto& info) { return testing::TestNameOf(info.param.path); });

TEST_F(ConversionTest, TextReaderRunsForATextFileInADatFolder) {
    std::filesystem::create_directory(dir.path() / "Logs.dat");
    const RunSummary summary = ConvertText(kLine, "Logs.dat/qso.txt");
    EXPECT_EQ(summary.kind, SourceKind::CommaSeparated);
    EXPECT_EQ(summary.recordsWritten, 1);
}

TEST_F(ConversionTest, UnknownSourceKindDoesNothing) {
    WriteBytes(choices.outputPath, "previous output");
    const RunSummary summary = ConvertText(kLine, "qso.adi");
    EXPECT_EQ(summary.kind, SourceKind::None);
    EXPECT_EQ(Output(), "previous output");
    EXPECT_EQ(resolver.closeCount, 0);
}

TEST_F(ConversionTest, ReportOffersTheProblemFileAfterItIsClosed) {
    class ClosingCheck : public RecordingObserver {
    public:
        bool AskToReviewProblems(const std::string& question) override {
            logClosedWhenAsked = !run->Problems().ErrLogOpen();
            countWhenAsked = run->Problems().ProblemCount();
            return RecordingObserver::AskToReviewProblems(question);
        }
        const Conversion* run = nullptr;
        bool logClosedWhenAsked = false;
        int countWhenAsked = 0;
    };
    ClosingCheck check;
    check.answerYes = true;
    Conversion run(dir.path().string(), resolver, check, kSupport);
    check.run = &run;
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    resolver.answers["B2"] = {"", "Ambiguous PFX: B for B2"};
    choices.sourcePath = dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, LineFor("A1") + LineFor("K1ABC") + LineFor("B2"));

    const RunSummary summary = run.Start(choices);

    EXPECT_THAT(check.questions, ElementsAre("2 record(s) had problems. Review KSTR.ERR file?"));
    EXPECT_THAT(check.openedFiles, ElementsAre(dir.File("KSTR.ERR")));
    EXPECT_TRUE(check.logClosedWhenAsked);
    EXPECT_EQ(check.countWhenAsked, 2);
    EXPECT_EQ(Problems(), "Could not find country for A1\r\nAmbiguous PFX: B for B2\r\n");
    EXPECT_EQ(summary.problems, 2);
    EXPECT_EQ(summary.recordsWritten, 3);
    EXPECT_EQ(run.Problems().ProblemCount(), 0);
    EXPECT_EQ(resolver.closeCount, 1);
}

TEST_F(ConversionTest, AnsweringNoOpensNothing) {
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    ConvertText(LineFor("A1"));
    EXPECT_EQ(observer.questions.size(), 1u);
    EXPECT_TRUE(observer.openedFiles.empty());
}

TEST_F(ConversionTest, RunWithoutProblemsLeavesAnEarlierProblemFileAlone) {
    WriteBytes(dir.File("KSTR.ERR"), "from an earlier run\r\n");
    ConvertText(kLine);
    EXPECT_EQ(Problems(), "from an earlier run\r\n");
    EXPECT_TRUE(observer.questions.empty());
    EXPECT_EQ(resolver.closeCount, 1);
}

TEST_F(ConversionTest, FirstProblemReplacesAnEarlierProblemFile) {
    WriteBytes(dir.File("KSTR.ERR"), std::string(100'000, 'x'));
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    ConvertText(LineFor("A1"));
    EXPECT_EQ(Problems(), "Could not find country for A1\r\n");
}

TEST_F(ConversionTest, SecondRunWritesFreshFilesAndCountsOnlyItsOwnProblems) {
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    resolver.answers["B2"] = {"", "Could not find country for B2"};
    ConvertText(LineFor("A1") + LineFor("A1") + LineFor("K1ABC"));
    ConvertText(LineFor("B2"));
    EXPECT_EQ(Output(), kTextHeader + "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432"
                                      "<CALL:2>B2<DXCC:0><RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M"
                                      "<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100<NAME:3>Joe<QTH:1>Q<ADDRESS:0>"
                                      "<NOTES:0><QSL_SENT:1>N<QSL_RCVD:1>N<CQZ:1>5<Country:3>USA<PFX:1>K"
                                      "<EOR>\r\n");
    EXPECT_EQ(Problems(), "Could not find country for B2\r\n");
    EXPECT_THAT(observer.questions, ElementsAre("2 record(s) had problems. Review KSTR.ERR file?",
                                                "1 record(s) had problems. Review KSTR.ERR file?"));
}

TEST_F(ConversionTest, ProblemFileStaysInTheStartUpFolderWhenTheCurrentFolderChanges) {
    TempDir elsewhere;
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    {
        const CurrentFolderScope moved(elsewhere.path());
        ConvertText(LineFor("A1"));
    }
    EXPECT_EQ(Problems(), "Could not find country for A1\r\n");
    EXPECT_FALSE(FileExists(elsewhere.File("KSTR.ERR")));
}

TEST_F(ConversionTest, MissingOutputFolderStopsTheRunNamingThePath) {
    choices.outputPath = dir.File("no-such-folder/out.adi");
    const std::string message = MessageOf([&] { ConvertText(kLine); });
    EXPECT_THAT(message, HasSubstr(choices.outputPath));
    EXPECT_THAT(message, HasSubstr("No such file or directory"));
    EXPECT_EQ(resolver.closeCount, 1);
}

TEST_F(ConversionTest, MissingTextSourceKeepsThePreviousOutput) {
    WriteBytes(choices.outputPath, "previous output");
    choices.sourcePath = dir.File("gone.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    const std::string message = MessageOf([&] { conversion.Start(choices); });
    EXPECT_THAT(message, HasSubstr(choices.sourcePath));
    EXPECT_EQ(Output(), "previous output");
}

TEST_F(ConversionTest, OutputThatIsNoRegularFileIsNeverRemoved) {
    std::filesystem::create_directory(dir.File("folder.adi"));
    choices.outputPath = dir.File("folder.adi");
    EXPECT_THROW(ConvertText(kLine), ConversionError);
    EXPECT_TRUE(std::filesystem::is_directory(choices.outputPath));
}

TEST_F(ConversionTest, MissingFixedSourceCreatesNoOutput) {
    choices.sourcePath = dir.File("gone.dat");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    EXPECT_THROW(conversion.Start(choices), ConversionError);
    EXPECT_FALSE(FileExists(choices.outputPath));
}

TEST_F(ConversionTest, OutputThatIsTheSourceIsRefusedBeforeAnythingChanges) {
    const std::string source = kLine + kLine;
    choices.sourcePath = dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, source);
    std::filesystem::create_symlink(choices.sourcePath, dir.File("link.adi"));
    for (const std::string& output : {dir.File("./qso.txt"), dir.File("link.adi")}) {
        choices.outputPath = output;
        const std::string message = MessageOf([&] { conversion.Start(choices); });
        EXPECT_THAT(message, HasSubstr("is the source log itself"));
        EXPECT_EQ(ReadBytes(choices.sourcePath), source);
    }
}

// The start-up folder's lookup database, state table and problem file are
// never a run's output or source, whether they exist yet or not.
TEST_F(ConversionTest, RunFilesAreRefusedAsOutputOrSourceBeforeAnythingChanges) {
    WriteBytes(dir.File("lookup.mdb"), "database");
    WriteBytes(dir.File("States.txt"), "TX=TX\r\n");
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink(dir.File("lookup.mdb"), dir.File("db-link.adi"));
    const std::string source = kLine;
    WriteBytes(dir.File("qso.txt"), source);

    struct Refusal {
        std::string source;
        std::string output;
        std::string named;
    };
    const std::vector<Refusal> refusals = {
        {dir.File("qso.txt"), dir.File("lookup.mdb"), "lookup.mdb"},
        {dir.File("qso.txt"), dir.File("sub/../lookup.mdb"), "lookup.mdb"},
        {dir.File("qso.txt"), dir.File("db-link.adi"), "lookup.mdb"},
        {dir.File("qso.txt"), dir.File("./States.txt"), "States.txt"},
        {dir.File("qso.txt"), dir.File("KSTR.ERR"), "KSTR.ERR"},  // not there yet
        {dir.File("States.txt"), dir.File("out.adi"), "States.txt"},
    };
    for (const Refusal& refusal : refusals) {
        choices.sourcePath = refusal.source;
        choices.sourceKind = ClassifySource(choices.sourcePath);
        choices.outputPath = refusal.output;
        const std::string message = MessageOf([&] { conversion.Start(choices); });
        EXPECT_THAT(message, HasSubstr(refusal.named)) << refusal.output;
        EXPECT_EQ(ReadBytes(dir.File("lookup.mdb")), "database");
        EXPECT_EQ(ReadBytes(dir.File("States.txt")), "TX=TX\r\n");
        EXPECT_EQ(ReadBytes(dir.File("qso.txt")), source);
        EXPECT_FALSE(HasProblemFile()) << refusal.output;
        EXPECT_FALSE(FileExists(dir.File("out.adi")));
    }
}

TEST_F(ConversionTest, ProblemFileAsASourceIsRefusedInsteadOfGrowingForever) {
    WriteBytes(dir.File("KSTR.ERR"), "Bad input record : x\r\n");
    std::filesystem::create_symlink(dir.File("KSTR.ERR"), dir.File("problems.txt"));
    choices.sourcePath = dir.File("problems.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    EXPECT_THAT(MessageOf([&] { conversion.Start(choices); }), HasSubstr("KSTR.ERR"));
    EXPECT_EQ(Problems(), "Bad input record : x\r\n");
    EXPECT_FALSE(FileExists(choices.outputPath));
}

TEST_F(ConversionTest, OutputHeldByAnotherProgramIsNotEmptied) {
    WriteBytes(choices.outputPath, "held");
    const int holder = ::open(choices.outputPath.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    choices.sourcePath = dir.File("log.dat");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, std::string(261, 'H'));
    const std::string message = MessageOf([&] { conversion.Start(choices); });
    ::close(holder);
    EXPECT_THAT(message, HasSubstr("in use by another program"));
    EXPECT_EQ(Output(), "held");
}

// The resolver's database fails on one call; the run stops there.
class FailingResolver : public ScriptedResolver {
public:
    DxccLookup LookupDxcc(std::string_view call, QsoMoment when) override {
        if (call == failOn) throw ConversionError("The lookup database failed");
        return ScriptedResolver::LookupDxcc(call, when);
    }
    std::string failOn;
};

TEST_F(ConversionTest, StoppedRunReleasesEverythingAndTheNextRunIsClean) {
    FailingResolver failing;
    failing.failOn = "BOOM";
    failing.answers["A1"] = {"", "Could not find country for A1"};
    Conversion run(dir.path().string(), failing, observer, kSupport);
    choices.sourcePath = dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, LineFor("A1") + LineFor("K1ABC") + LineFor("BOOM") + LineFor("K2ABC"));

    EXPECT_THROW(run.Start(choices), ConversionError);
    EXPECT_FALSE(run.Problems().ErrLogOpen());
    EXPECT_EQ(run.Problems().ProblemCount(), 0);
    EXPECT_EQ(failing.closeCount, 1);
    EXPECT_TRUE(observer.questions.empty());
    const std::string stopped = Output();
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), '\n'), 4);  // header and two records stay
    EXPECT_EQ(Problems(), "Could not find country for A1\r\n");

    failing.answers["A1"] = {"", "Could not find country for A1 again"};
    WriteBytes(choices.sourcePath, LineFor("A1"));
    run.Start(choices);
    EXPECT_EQ(Problems(), "Could not find country for A1 again\r\n");
    EXPECT_THAT(observer.questions, ElementsAre("1 record(s) had problems. Review KSTR.ERR file?"));
    EXPECT_EQ(Output().find(stopped.substr(kTextHeader.size())), std::string::npos);
    EXPECT_EQ(failing.closeCount, 2);
}

// Buffered or not, every record converted before an error is in the file
// when the error is reported.
TEST_F(ConversionTest, UncreatableProblemFileStopsTheRunAfterTheRecordsBefore) {
    resolver.answers["A1"] = {"", "Could not find country for A1"};
    choices.sourcePath = dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, LineFor("K1ABC") + LineFor("K3ABC") + LineFor("A1") + LineFor("K2ABC"));
    for (const WriteMode mode : {WriteMode::RecordByRecord, WriteMode::Buffered}) {
        Conversion run(dir.File("missing-start-folder"), resolver, observer, kSupport, mode);
        const std::string message = MessageOf([&] { run.Start(choices); });
        EXPECT_THAT(message, HasSubstr(dir.File("missing-start-folder/KSTR.ERR")));
        EXPECT_EQ(Output(), kTextHeader + "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432<CALL:5>K1ABC"
                                          "<DXCC:3>291<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW"
                                          "<TX_PWR:3>100<NAME:3>Joe<QTH:1>Q<ADDRESS:0><NOTES:0><QSL_SENT:1>N"
                                          "<QSL_RCVD:1>N<CQZ:1>5<Country:3>USA<PFX:1>K<EOR>\r\n" +
                                          "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432<CALL:5>K3ABC"
                                          "<DXCC:3>291<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW"
                                          "<TX_PWR:3>100<NAME:3>Joe<QTH:1>Q<ADDRESS:0><NOTES:0><QSL_SENT:1>N"
                                          "<QSL_RCVD:1>N<CQZ:1>5<Country:3>USA<PFX:1>K<EOR>\r\n")
            << static_cast<int>(mode);
        EXPECT_EQ(run.Problems().ProblemCount(), 0);
    }
    EXPECT_EQ(resolver.closeCount, 2);
}

TEST_F(ConversionTest, FailedWriteStopsTheRunInsteadOfLosingRecords) {
    std::string source;
    for (int i = 0; i < 50; ++i) source += kLine;
    choices.sourcePath = dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, source);
    std::string message;
    {
        const FileSizeLimit limit(2000);
        message = MessageOf([&] { conversion.Start(choices); });
    }
    EXPECT_THAT(message, HasSubstr("Cannot write to file \"" + choices.outputPath + "\""));
    EXPECT_TRUE(observer.questions.empty());
    EXPECT_LT(observer.counts.size(), 50u);
    EXPECT_EQ(resolver.closeCount, 1);
}

TEST_F(ConversionTest, FailedProblemLineWriteStopsTheRun) {
    WriteBytes(dir.File("KSTR.ERR"), "");
    const std::string longProblem(3000, 'p');
    resolver.answers["A1"] = {"", longProblem};
    choices.sourcePath = dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    WriteBytes(choices.sourcePath, LineFor("A1"));
    std::string message;
    {
        const FileSizeLimit limit(2000);
        message = MessageOf([&] { conversion.Start(choices); });
    }
    EXPECT_THAT(message, HasSubstr(dir.File("KSTR.ERR")));
    EXPECT_FALSE(conversion.Problems().ErrLogOpen());
}

}  // namespace
}  // namespace kestrane::testing
