/*
 * Settles the date order of a log by surveying its lines, and reports the choice or the refusal on
 * err. ChooseDateOrderFromLog rules out a source readable only once, then surveys, and changes
 * choices only when a single best order remains. Refuse gives the refusals a common wording and
 * exit code.
 */
#include "AutoDateOrder.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <string_view>
#include <vector>

#include "DateOrderSurvey.h"
#include "ExitCodes.h"

namespace kestrane::cli {
namespace {

// "A and B", "A, B and C": the names in the order that --help lists them.
std::string NameList(const std::vector<DateOrder>& orders) {
    std::vector<std::string_view> names;
    for (const DateOrder order : orders) names.push_back(DateOrderName(order));
    std::sort(names.begin(), names.end());
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

int Refuse(std::ostream& err, const std::string& reason) {
    err << "convert: " << reason << ": choose one with --date-order\n";
    return kExitUsage;
}

}  // namespace

int ChooseDateOrderFromLog(const std::string& sourcePath, RunChoices& choices, std::ostream& err) {
    // Has to come before the survey, which would use up a pipe and leave nothing for the
    // conversion.
    if (ReadsOnlyOnce(sourcePath)) {
        return Refuse(err, "--date-order auto reads the log twice, and " + sourcePath +
                               " is a pipe or a device, which can be read only once");
    }
    DateOrderSurvey survey;
    try {
        survey = SurveyDateOrders(sourcePath);
    } catch (const std::exception& error) {
        // Not sent through Refuse, since naming a date order would not make the log readable.
        err << "convert: " << error.what() << '\n';
        return kExitError;
    }
    // Asked before the tie, so a log without dates is not reported as fitting several orders.
    if (survey.bestDatedLines == 0) return Refuse(err, "no line of " + sourcePath + " has a date in any order");
    if (survey.best.size() > 1) return Refuse(err, "the dates fit " + NameList(survey.best));
    choices.dateOrder = survey.best.front();
    err << "convert: date order " << DateOrderName(survey.best.front()) << ": " << survey.bestDatedLines << " of "
        << survey.lines << " lines give a calendar date in it\n";
    return kExitOk;
}

}  // namespace kestrane::cli
