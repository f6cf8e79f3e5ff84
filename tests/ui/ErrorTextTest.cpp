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

}  // namespace
}  // namespace kestrane::ui
