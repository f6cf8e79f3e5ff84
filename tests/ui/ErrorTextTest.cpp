/*
 * Checks the wording of error messages shown to the user, first the closing full stop alone and
 * then the longer text for a run that stopped midway. Both tests walk a table of inputs and
 * expected texts. A failing row prints its input message, which tells the rows apart.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ErrorText.h"

namespace kestrane::ui {
namespace {

TEST(MessageWithFullStop, AddsAFullStopOnlyWhenTheMessageLacksOne) {
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        {"Cannot create file /x/out.adif", "Cannot create file /x/out.adif."},
        {"The file is busy.", "The file is busy."},
        {"Really?", "Really?."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageWithFullStop(c.message), c.shown) << c.message.toStdString();
}

// A run that stopped after making its output says so, and where that
// output is with how many records it holds, after the error's own message.
TEST(StoppedRunMessage, SaysTheRunStoppedAndWhatTheOutputHolds) {
    // The counts 2, 1 and 0 cover the plural, the singular and the separate wording for an output
    // with a header alone. The second message already ends in a full stop, which must not be
    // doubled before the next sentence.
    const struct {
        std::string error;
        std::int32_t records;
        std::string shown;
    } cases[] = {
        {"Cannot create file \"/s/KSTR.ERR\": Permission denied", 2,
         "Cannot create file \"/s/KSTR.ERR\": Permission denied. The conversion stopped there; "
         "\"/logs/qso.adif\" holds the 2 records converted before it."},
        {"Cannot write to file \"/logs/qso.adif\": No space left on device.", 1,
         "Cannot write to file \"/logs/qso.adif\": No space left on device. The conversion stopped there; "
         "\"/logs/qso.adif\" holds the 1 record converted before it."},
        {"The lookup database failed", 0,
         "The lookup database failed. The conversion stopped there; \"/logs/qso.adif\" holds no record, "
         "only the ADIF header."},
    };
    for (const auto& c : cases) EXPECT_EQ(StoppedRunMessage(c.error, "/logs/qso.adif", c.records), c.shown) << c.error;
}

}  // namespace
}  // namespace kestrane::ui
