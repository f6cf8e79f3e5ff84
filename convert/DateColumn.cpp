/*
 * Cuts an 8-byte date column into its year, month and day groups by date order and leaves checking
 * them to QsoDateFromGroups.
 */
#include "DateColumn.h"

#include "MonthDay.h"

namespace kestrane {
namespace {

struct GroupPositions {
    std::size_t year;
    std::size_t month;
    std::size_t day;
};

// Zero-based offsets of the year, month and day groups, per date order.
GroupPositions PositionsFor(DateOrder order) {
    switch (order) {
        case DateOrder::MMDDYY: return {6, 0, 3};
        case DateOrder::DDMMYY: return {6, 3, 0};
        case DateOrder::YYMMDD: return {0, 3, 6};
        case DateOrder::YYDDMM: return {0, 6, 3};
    }
    // Reached only by a value that is no enumerator.
    return {6, 0, 3};
}

}  // namespace

std::optional<std::string> QsoDateOfTextColumn(std::string_view column, DateOrder order) {
    if (column.size() != 8) return std::nullopt;
    // 25/12/99 in DDMMYY order gives year 99, month 12 and day 25, hence 19991225.
    const GroupPositions at = PositionsFor(order);
    return QsoDateFromGroups(column.substr(at.year, 2), column.substr(at.month, 2), column.substr(at.day, 2));
}

}  // namespace kestrane
