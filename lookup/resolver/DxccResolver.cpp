#include "DxccResolver.h"

#include <algorithm>
#include <optional>

#include "AsciiLetters.h"
#include "ConversionError.h"

namespace kestrane {
namespace {

// ---- Which side of a call's slash names the country.
//
// A side is special when it is QRP, QRPP, LGT or LH, and the side after the
// slash also when it is a single character (/P, /M, /7). A single character
// before the slash is a one-letter country prefix (F/DL1ABC is in France).
// With unequal lengths the shorter side wins unless it is special; with
// equal lengths a special first side gives the second, a special second
// side the first, and two plain sides give nothing.

bool IsSpecialWord(std::string_view side) {
    return side == "QRP" || side == "QRPP" || side == "LGT" || side == "LH";
}

bool IsSpecialSecondSide(std::string_view side) { return side.size() == 1 || IsSpecialWord(side); }

// The side of the first slash that names the country, upper-cased, or
// empty when no side can be chosen.
std::string ChoosePortablePart(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string first = UpperAscii(text.substr(0, slash));
    const std::string second = UpperAscii(text.substr(slash + 1));
    const bool firstSpecial = IsSpecialWord(first);
    const bool secondSpecial = IsSpecialSecondSide(second);

    if (first.size() > second.size()) return secondSpecial ? first : second;
    if (second.size() > first.size()) return firstSpecial ? second : first;
    if (firstSpecial) return second;
    if (secondSpecial) return first;
    return {};
}

// True for a maritime or aeronautical mobile call (…/MM, …/AM): such a
// station is in no DXCC entity.
bool IsMaritimeOrAeronauticalMobile(std::string_view text) {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) return false;
    const std::string last = UpperAscii(text.substr(slash + 1));
    return last == "MM" || last == "AM";
}

// ---- Answers.

using Rows = std::span<const lookup::LookupTables::Row>;

std::string NoCountryProblem(std::string_view call) { return "Could not find country for " + std::string(call); }

std::string AmbiguousProblem(std::string_view probe, std::string_view call) {
    return "Ambiguous PFX: " + std::string(probe) + " for " + std::string(call);
}

DxccAnswer AnswerOf(const lookup::Entity& entity) { return {entity.number, entity.name, {}}; }

// The answer of the alias rows found for probe: more than one row is
// ambiguous whatever they name; one row that names no country is reported
// like a call without a row, so that an empty number never passes silently.
DxccAnswer AnswerFromAlias(Rows rows, std::string_view probe, std::string_view call) {
    if (rows.size() > 1) return {{}, {}, AmbiguousProblem(probe, call)};
    if (rows.size() == 1 && rows.front() != nullptr) return AnswerOf(*rows.front());
    return {{}, {}, NoCountryProblem(call)};
}

// The answer of table Exact for the whole probe; nothing when no row of the
// call names a country: rows that name none are passed over, and the call
// then resolves as if Exact did not list it. An exact call overrides every
// prefix rule, since special-event and out-of-area calls carry the prefix
// of another entity.
std::optional<DxccAnswer> AnswerFromExact(const lookup::LookupTables& tables, std::string_view probe,
                                          std::string_view call) {
    const Rows rows = tables.ExactRows(probe);
    const auto naming = std::count_if(rows.begin(), rows.end(), [](lookup::LookupTables::Row row) { return row; });
    if (naming == 0) return std::nullopt;
    if (naming > 1) return DxccAnswer{{}, {}, AmbiguousProblem(probe, call)};
    return AnswerOf(**std::find_if(rows.begin(), rows.end(), [](lookup::LookupTables::Row row) { return row; }));
}

// The answer of today's tables for probe, the call with its backslashes
// made slashes.
DxccAnswer ResolveToday(const lookup::LookupTables& tables, std::string probe, std::string_view call) {
    if (std::optional<DxccAnswer> exact = AnswerFromExact(tables, probe, call)) return *std::move(exact);
    if (probe.find('/') != std::string::npos) {
        const Rows wholeCall = tables.AliasRows(probe);
        if (!wholeCall.empty()) return AnswerFromAlias(wholeCall, probe, call);
        // A station at sea or in the air is in no entity: no number, and
        // nothing to report either.
        if (IsMaritimeOrAeronauticalMobile(probe)) return {};
        std::string part = ChoosePortablePart(probe);
        if (part.empty()) return {{}, {}, "Could not determine which part of " + probe + " to use."};
        probe = std::move(part);
    }
    const auto [length, rows] = tables.LongestKnownPrefix(probe);
    probe.resize(length);
    return AnswerFromAlias(rows, probe, call);
}

// ---- The past.
//
// Table History says what calls counted for at a moment where that differs
// from today, by prefix or by today's entity. A prefix row for the part of
// the call that names the country (the whole call, or the side of its slash
// that the rules above choose) whose time covers the moment decides before
// any rule of today: an exact call of today's lists (4O3A, Montenegro since
// 2006) counted for the entity of its prefix back then (Serbia in 2005).
// Otherwise the call is resolved as today, and an @entity row whose time
// covers the moment gives the entity that today's entity's calls counted
// for then: every call of the Czech Republic, exact calls included, counted
// for Czechoslovakia until 1993. A row of entity 0 says the calls counted
// for none, which is reported as a call without a country.

const lookup::Entity* PastEntityOfPrefix(const lookup::LookupTables& tables, std::string_view probe, QsoMoment when) {
    std::string part;
    if (probe.find('/') != std::string_view::npos) {
        if (IsMaritimeOrAeronauticalMobile(probe)) return nullptr;
        part = ChoosePortablePart(probe);
        probe = part;
    }
    return tables.PastEntityOfPrefix(probe, when);
}

DxccAnswer AnswerOfPast(const lookup::Entity& entity, std::string_view call) {
    if (entity.number.empty()) return {{}, {}, NoCountryProblem(call)};
    return AnswerOf(entity);
}

}  // namespace

DxccAnswer ResolveDxcc(const lookup::LookupTables& tables, std::string_view call, QsoMoment when) {
    if (call.empty()) return {{}, {}, NoCountryProblem(call)};
    std::string probe(call);
    std::replace(probe.begin(), probe.end(), '\\', '/');
    if (when == kToday) return ResolveToday(tables, std::move(probe), call);
    if (const lookup::Entity* past = PastEntityOfPrefix(tables, probe, when)) return AnswerOfPast(*past, call);
    DxccAnswer today = ResolveToday(tables, std::move(probe), call);
    if (today.number.empty()) return today;
    if (const lookup::Entity* past = tables.PastEntityOfEntity(today.number, when)) return AnswerOfPast(*past, call);
    return today;
}

DxccLookup DxccResolver::LookupDxcc(std::string_view call, QsoMoment when) {
    DxccAnswer answer = Resolve(call, when);
    return {std::string(answer.number), std::move(answer.problem)};
}

DxccAnswer DxccResolver::Resolve(std::string_view call, QsoMoment when) {
    // An empty call needs no database, not even one that was closed.
    if (call.empty()) return {{}, {}, NoCountryProblem(call)};
    return ResolveDxcc(OpenTables(), call, when);
}

const lookup::LookupTables& DxccResolver::OpenTables() {
    if (!connection_.IsOpen()) {
        // A run started again after the previous run closed the connection.
        const lookup::LookupOpenResult opened = connection_.OpenLookup();
        if (opened.status == lookup::LookupStatus::OpenFailed) {
            throw ConversionError("Cannot open the lookup database \"" + connection_.DatabasePath() +
                                  "\": " + opened.message);
        }
    }
    return connection_.Tables();
}

}  // namespace kestrane
