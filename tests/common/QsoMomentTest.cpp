#include "QsoMoment.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kestrane {
namespace {

struct MomentCase {
    const char* date;
    const char* time;
    std::optional<QsoMoment> moment;
};

TEST(QsoMomentOf, ReadsACheckedDateAndTimeAndRefusesWhatIsNone) {
    const MomentCase cases[] = {
        {"20101010", "0400", 201010100400},
        {"20101010", "035959", 201010100359},
        {"20101010", "", 201010100000},
        {"19730917", "2359", 197309172359},
        {"20000229", "1200", 200002291200},  // a leap day
        {"2010101", "0400", std::nullopt},   // date not 8 digits
        {"2010101a", "0400", std::nullopt},
        {"20100230", "", std::nullopt},       // no such day
        {"19000229", "", std::nullopt},       // no leap year
        {"20101310", "", std::nullopt},       // month 13
        {"20101010", "2400", std::nullopt},   // no time of day
        {"20101010", "1260", std::nullopt},
        {"20101010", "123460", std::nullopt},
        {"20101010", "123", std::nullopt},    // neither HHMM nor HHMMSS
        {"20101010", "12:3", std::nullopt},
    };
    for (const MomentCase& c : cases) {
        EXPECT_EQ(QsoMomentOf(c.date, c.time), c.moment) << c.date << ' ' << c.time;
    }
    EXPECT_LT(*QsoMomentOf("20101010", "0359"), *QsoMomentOf("20101010", "0400"));
    EXPECT_LT(*QsoMomentOf("99991231", "2359"), kToday);
}

}  // namespace
}  // namespace kestrane
