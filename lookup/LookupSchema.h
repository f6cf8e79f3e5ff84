#pragma once

// The tables and columns of a lookup database, as make-lookup writes them
// and the lookup reads them. The database compares names without regard to
// ASCII letter case, so "cid" and "CID" name the same kind of column in
// different tables.

#include <string_view>

namespace kestrane::lookup::schema {

// One row per entity.
namespace countries {
inline constexpr std::string_view kTable = "C_List";
inline constexpr std::string_view kCountryId = "CID";  // the entity's primary prefix
inline constexpr std::string_view kDxcc = "ADIF";      // its DXCC number
inline constexpr std::string_view kName = "Name";
}  // namespace countries

// The prefixes, and the exact calls that hold a slash.
namespace alias {
inline constexpr std::string_view kTable = "Alias";
inline constexpr std::string_view kPrefix = "pfx";
inline constexpr std::string_view kCountryId = "cid";
}  // namespace alias

// Every exact call, slash or not; a database without this table still works.
namespace exact {
inline constexpr std::string_view kTable = "Exact";
inline constexpr std::string_view kCall = "call";
inline constexpr std::string_view kCountryId = "cid";
}  // namespace exact

// What calls counted for in the past, where that differs from today's
// answer: the calls of pattern counted for the entity numbered ADIF (0: for
// none), named Name, from the moment starts (inclusive) until the moment
// ends (exclusive). A pattern is a prefix, the calls that start with it, or
// "@" and a DXCC number, every call that today's tables give to that
// entity. Moments are text YYYYMMDDHHMM in UTC; an empty or NULL one leaves
// that side open. A database without this table resolves every call as of
// today.
namespace history {
inline constexpr std::string_view kTable = "History";
inline constexpr std::string_view kPattern = "pattern";
inline constexpr std::string_view kDxcc = "ADIF";
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kStarts = "starts";
inline constexpr std::string_view kEnds = "ends";
}  // namespace history

}  // namespace kestrane::lookup::schema
