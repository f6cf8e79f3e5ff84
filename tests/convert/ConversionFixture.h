#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conversion.h"
#include "ConversionError.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

namespace kestrane::testing {

// Answers from a script: calls not in the script resolve to 291.
class ScriptedResolver : public CountryResolver {
public:
    DxccLookup LookupDxcc(std::string_view call, QsoMoment when) override {
        calls.emplace_back(call);
        moments.push_back(when);
        const auto found = answers.find(std::string(call));
        return found == answers.end() ? DxccLookup{"291", ""} : found->second;
    }
    void CloseLookup() override { ++closeCount; }

    std::map<std::string, DxccLookup> answers;
    std::vector<std::string> calls;
    std::vector<QsoMoment> moments;  // the moment of each call asked
    int closeCount = 0;
};

class RecordingObserver : public RunObserver {
public:
    void RecordWritten(std::int32_t count) override { counts.push_back(count); }
    bool AskToReviewProblems(const std::string& question) override {
        questions.push_back(question);
        return answerYes;
    }
    void OpenProblemFile(const std::string& path) override { openedFiles.push_back(path); }

    std::vector<std::int32_t> counts;
    std::vector<std::string> questions;
    std::vector<std::string> openedFiles;
    bool answerYes = false;
};

inline constexpr char kSupport[] = "help@example.org";
inline const std::string kTextHeader =
    "ADIF conversion by Varnhold <ADIF_VER:3>2.0\r\nFor support: help@example.org<EOH>\r\n";
inline const std::string kFixedHeader =
    "ADIF conversion by Varnhold <ADIF_VER:3>1.0\r\nFor support: help@example.org<EOH>\r\n";

// A start-up folder, a scripted resolver and observer, and a conversion
// over them; choices point at files inside the folder.
class ConversionTest : public ::testing::Test {
protected:
    ConversionTest() : conversion(dir.path().string(), resolver, observer, kSupport) {
        choices.outputPath = dir.File("out.adi");
        choices.operatorCall = "N0CALL";
        choices.dateOrder = DateOrder::MMDDYY;
        choices.layout = Layout::Ver306;
    }

    RunSummary ConvertText(const std::string& sourceBytes, const std::string& name = "qso.txt") {
        choices.sourcePath = dir.File(name);
        choices.sourceKind = ClassifySource(name);
        WriteBytes(choices.sourcePath, sourceBytes);
        return conversion.Start(choices);
    }

    RunSummary ConvertFixed(const std::string& sourceBytes, const std::string& name = "log.dat") {
        choices.sourcePath = dir.File(name);
        choices.sourceKind = ClassifySource(name);
        WriteBytes(choices.sourcePath, sourceBytes);
        return conversion.Start(choices);
    }

    std::string Output() const { return ReadBytes(choices.outputPath); }
    std::string Problems() const { return ReadBytes(dir.File("KSTR.ERR")); }
    bool HasProblemFile() const { return FileExists(dir.File("KSTR.ERR")); }

    TempDir dir;
    ScriptedResolver resolver;
    RecordingObserver observer;
    Conversion conversion;
    RunChoices choices;
};

}  // namespace kestrane::testing
