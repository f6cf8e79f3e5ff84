/*
 * Runs a parsed SELECT against loaded tables and keeps the outcome as row numbers, not copied
 * cells. Resolve turns names into a table, an index and ordering columns; Run then takes the
 * filter's rows from the index, or all rows, and sorts them if asked. FindFirst later searches
 * that result through the same column indexes. Plans and results point into the database, which
 * must outlive them.
 */
#include "QueryResult.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "AsciiCase.h"
#include "DatabaseError.h"

namespace kestrane::lookup {
namespace {

std::optional<double> NumberIn(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12a" stops at the a and is refused, as are an empty
    // text and one with a leading blank.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// NULL comes first; numbers compare by value, everything else as text.
int CompareCells(const Cell& a, const Cell& b, ColumnKind kind) {
    // With a NULL and b present this gives 0 - 1 = -1, so a sorts first; two NULLs give 0.
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    if (kind == ColumnKind::Number) {
        const std::optional<double> x = NumberIn(*a);
        const std::optional<double> y = NumberIn(*b);
        // By value "10" follows "9", where a text comparison would put it first.
        if (x && y) return (*x > *y) - (*x < *y);
    }
    return CompareIgnoringAsciiCase(*a, *b);
}

std::vector<std::size_t> ColumnsNamed(const LoadedTable& table, const std::vector<std::string>& names) {
    std::vector<std::size_t> columns;
    columns.reserve(names.size());
    for (const std::string& name : names) columns.push_back(table.ColumnNamed(name));
    return columns;
}

void SortRows(std::vector<std::uint32_t>& rows, const LoadedTable& table, const std::vector<std::size_t>& columns) {
    const TableData& data = table.Data();
    // Stable, so that rows equal in every ordering column keep table order.
    std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t x, std::uint32_t y) {
        // A later column decides only when all earlier ones tie.
        for (std::size_t column : columns) {
            const int order = CompareCells(data.At(x, column), data.At(y, column), data.columns[column].kind);
            if (order != 0) return order < 0;
        }
        return false;
    });
}

std::vector<std::uint32_t> MatchingRows(const ColumnIndex& index, const Comparison& comparison) {
    // The index's row list is copied because sorting rearranges the rows.
    const std::span<const std::uint32_t> found = index.Find(comparison.value);
    return {found.begin(), found.end()};
}

std::vector<std::uint32_t> AllRows(const LoadedTable& table) {
    std::vector<std::uint32_t> rows(table.RowCount());
    std::iota(rows.begin(), rows.end(), 0u);
    return rows;
}

}  // namespace

QueryPlan QueryPlan::Resolve(const LoadedDatabase& database, const SelectStatement& statement) {
    QueryPlan plan;
    plan.table = &database.TableNamed(statement.table);
    // Asking for the index here builds it if needed, so running the plan only reads it.
    if (statement.filter) plan.filterIndex = &plan.table->IndexOf(plan.table->ColumnNamed(statement.filter->field));
    try {
        plan.orderColumns = ColumnsNamed(*plan.table, statement.orderBy);
    } catch (const DatabaseError&) {
        plan.orderColumns.reset();
    }
    return plan;
}

QueryResult QueryResult::Run(const LoadedDatabase& database, const SelectStatement& statement) {
    return Run(QueryPlan::Resolve(database, statement), statement);
}

QueryResult QueryResult::Run(const QueryPlan& plan, const SelectStatement& statement) {
    const LoadedTable& table = *plan.table;
    // The row list stays empty here; the flag makes each position its own row number.
    if (!statement.filter && statement.orderBy.empty()) return QueryResult(table, {}, true);
    std::vector<std::uint32_t> rows =
        statement.filter ? MatchingRows(*plan.filterIndex, *statement.filter) : AllRows(table);
    // With fewer than two rows nothing is sorted, so an unknown ordering name goes unreported.
    // Otherwise a plan without columns repeats the lookup here, and that throws.
    if (rows.size() > 1 && !statement.orderBy.empty()) {
        SortRows(rows, table, plan.orderColumns ? *plan.orderColumns : ColumnsNamed(table, statement.orderBy));
    }
    return QueryResult(table, std::move(rows), false);
}

std::optional<std::size_t> QueryResult::FindFirst(const Comparison& comparison) const {
    const std::size_t column = table_->ColumnNamed(comparison.field);
    const std::span<const std::uint32_t> matches = table_->IndexOf(column).Find(comparison.value);
    if (matches.empty()) return std::nullopt;
    // The index lists rows in table order, which is the order of a whole-table result.
    if (wholeTable_) return matches.front();
    // After sorting, the lowest matching row need not come first, so the result is walked in its
    // own order. For rows {7, 2, 5} and matches {2, 5}, 7 is passed over and 2 is found at
    // position 1. The binary search relies on matches being in ascending order.
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](std::uint32_t row) {
        return std::binary_search(matches.begin(), matches.end(), row);
    });
    if (found == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - rows_.begin());
}

}  // namespace kestrane::lookup
