#pragma once

// The two collaborators a conversion run needs, reduced to what a fuzzer can
// check: answers that depend only on the call, and a count of the progress.
#include <cstdint>
#include <string>
#include <vector>

#include "CharsetModel.h"
#include "CountryResolver.h"
#include "FuzzCheck.h"
#include "OutputCharset.h"
#include "RunObserver.h"

namespace kestrane::fuzz {

// The run's choice of the charset that the model calls charset.
inline OutputCharset RunCharset(WrittenCharset charset) {
    switch (charset) {
        case WrittenCharset::Utf8: return OutputCharset::Utf8;
        case WrittenCharset::Ascii: return OutputCharset::Ascii;
        default: return OutputCharset::AsIs;
    }
}

// Covers every kind of answer the state step and the DXCC field treat
// differently: a problem, US entities (one written with a leading blank),
// another entity and an empty number.
class CallResolver : public CountryResolver {
public:
    static DxccLookup AnswerFor(const std::string& call) {
        switch (call.empty() ? 0 : static_cast<unsigned char>(call[0]) % 6) {
            case 0: return {"", "No entity found for " + call};
            case 1: return {"291", ""};
            case 2: return {"6", ""};
            case 3: return {" 110", ""};
            case 4: return {"230", ""};
            default: return {"", ""};
        }
    }

    DxccLookup LookupDxcc(std::string_view call, QsoMoment) override {
        asked.emplace_back(call);
        DxccLookup answer = AnswerFor(std::string(call));
        if (!answer.problem.empty()) ++problems;
        return answer;
    }
    void CloseLookup() override { ++closes; }

    std::vector<std::string> asked;  // every call looked up, in order
    std::int32_t problems = 0;
    std::int32_t closes = 0;
};

// Progress must count up by one per record; the review question is declined,
// so the problem file must never be opened.
class CountingObserver : public RunObserver {
public:
    void RecordWritten(std::int32_t count) override {
        Require(count == records + 1, "the progress count skipped or repeated a number");
        records = count;
    }
    bool AskToReviewProblems(const std::string&) override {
        ++questions;
        return false;
    }
    void OpenProblemFile(const std::string&) override { Fail("the problem file was opened although the user declined"); }

    std::int32_t records = 0;
    std::int32_t questions = 0;
};

}  // namespace kestrane::fuzz
