/*
 * Parses the small query language by recursive descent and converts literals to and from their
 * quoted form. ParseStatement and ParseCriterion each drive a Reader across the text in grammar
 * order and finish with End, so leftover text is an error. The position of the filter's literal is
 * recorded too, which lets a caller replace just that part and decode it with DecodeWholeLiteral.
 */
#include "Statement.h"

#include <cstddef>

#include "AsciiCase.h"
#include "DatabaseError.h"

namespace kestrane::lookup {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Explicit ranges keep the test independent of the locale and valid for negative char values.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsName(char c) { return IsLetter(c) || c == '_'; }
bool ContinuesName(char c) { return StartsName(c) || IsDigit(c); }

// Reads one statement or criterion from left to right. Every method either
// consumes what it expects or throws, naming the text and what was missing.
class Reader {
public:
    // Only views are kept, so both texts must outlive the Reader.
    Reader(std::string_view text, std::string_view kind) : text_(text), kind_(kind) {}

    std::string Name(std::string_view what) {
        SkipBlanks();
        if (AtEnd() || !StartsName(text_[pos_])) Fail("expected " + std::string(what));
        const std::size_t start = pos_;
        while (!AtEnd() && ContinuesName(text_[pos_])) ++pos_;
        // Keywords are not reserved: SELECT * FROM Where reads Where as the table name.
        return std::string(text_.substr(start, pos_ - start));
    }

    void Keyword(std::string_view keyword) {
        if (!TryKeyword(keyword)) Fail("expected " + std::string(keyword));
    }

    // Consumes the keyword only when it is the next word in full.
    bool TryKeyword(std::string_view keyword) {
        // A failed attempt consumes blanks at most, so the caller can try something else at the
        // same word.
        SkipBlanks();
        const std::string_view rest = text_.substr(pos_);
        if (rest.size() < keyword.size() ||
            !EqualIgnoringAsciiCase(rest.substr(0, keyword.size()), keyword))
            return false;
        // Without this test, ORDERS would be taken as ORDER followed by a stray S.
        if (rest.size() > keyword.size() && ContinuesName(rest[keyword.size()])) return false;
        pos_ += keyword.size();
        return true;
    }

    void Symbol(char symbol) {
        if (!TrySymbol(symbol)) Fail(std::string("expected \"") + symbol + "\"");
    }

    bool TrySymbol(char symbol) {
        SkipBlanks();
        if (AtEnd() || text_[pos_] != symbol) return false;
        ++pos_;
        return true;
    }

    std::string Literal() {
        SkipBlanks();
        if (AtEnd() || text_[pos_] != '"') Fail("expected a text in double quotes");
        // Marks the opening quote itself, so that the recorded range includes both quotes.
        literalBegin_ = pos_;
        ++pos_;
        std::string value;
        for (;;) {
            if (AtEnd()) Fail("the text in double quotes is not closed");
            const char c = text_[pos_++];
            // A quote ends the literal unless another follows directly. In "a""b" the second quote
            // is followed by a third, so the pair adds one quote and the value is a"b; "" alone
            // gives an empty value.
            if (c != '"') {
                value += c;
            } else if (!AtEnd() && text_[pos_] == '"') {
                value += '"';
                ++pos_;
            } else {
                return value;
            }
        }
    }

    std::size_t LiteralBegin() const { return literalBegin_; }
    std::size_t Position() const { return pos_; }

    bool AtEndAfterBlanks() {
        SkipBlanks();
        return AtEnd();
    }

    void End() {
        // Positions in messages count from 1.
        if (!AtEndAfterBlanks()) Fail("unexpected text at position " + std::to_string(pos_ + 1));
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        throw DatabaseError("Cannot understand the " + std::string(kind_) + " \"" +
                            std::string(text_) + "\": " + reason + ".");
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
    }

    std::string_view text_;
    std::string_view kind_;
    std::size_t pos_ = 0;
    std::size_t literalBegin_ = 0;
};

Comparison ReadComparison(Reader& reader) {
    Comparison comparison;
    comparison.field = reader.Name("a field name");
    reader.Symbol('=');
    comparison.value = reader.Literal();
    return comparison;
}

std::vector<std::string> ReadOrderBy(Reader& reader) {
    std::vector<std::string> fields;
    do {
        fields.push_back(reader.Name("a field name to order by"));
        // ASC may be left out and changes nothing, as the order is ascending either way. DESC is
        // not consumed, so End rejects it.
        reader.TryKeyword("ASC");
    } while (reader.TrySymbol(','));
    return fields;
}

}  // namespace

SelectStatement ParseStatement(std::string_view statement) {
    Reader reader(statement, "query");
    SelectStatement result;
    reader.Keyword("SELECT");
    reader.Symbol('*');
    reader.Keyword("FROM");
    result.table = reader.Name("a table name");
    if (reader.TryKeyword("WHERE")) {
        result.filter = ReadComparison(reader);
        // Both ends must be taken before the next read, because TryKeyword skips blanks and would
        // move Position past the closing quote. For SELECT * FROM T WHERE A = "x" the range is
        // [26, 29).
        result.filterLiteralBegin = reader.LiteralBegin();
        result.filterLiteralEnd = reader.Position();
    }
    if (reader.TryKeyword("ORDER")) {
        reader.Keyword("BY");
        result.orderBy = ReadOrderBy(reader);
    }
    reader.End();
    return result;
}

Comparison ParseCriterion(std::string_view criterion) {
    Reader reader(criterion, "search criterion");
    Comparison result = ReadComparison(reader);
    reader.End();
    return result;
}

std::optional<std::string> DecodeWholeLiteral(std::string_view text) {
    std::string value;
    if (!DecodeWholeLiteral(text, value)) return std::nullopt;
    return value;
}

bool DecodeWholeLiteral(std::string_view text, std::string& value) {
    // The length test matters for a lone quote, which is both front and back. Since value is
    // cleared next, text must not view value's own memory.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    value.clear();
    value.reserve(text.size() - 2);
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '"') {
            // Inside, a quote only ever stands doubled.
            if (i + 2 >= text.size() || text[i + 1] != '"') return false;
            // Skips the first quote of the pair, so the line below adds just the second.
            ++i;
        }
        value += text[i];
    }
    return true;
}

std::string QuoteLiteral(std::string_view text) {
    std::string literal;
    // Room for a text without inner quotes; each one makes the string a character longer.
    literal.reserve(text.size() + 2);
    literal += '"';
    for (char c : text) {
        if (c == '"') literal += '"';
        literal += c;
    }
    literal += '"';
    return literal;
}

}  // namespace kestrane::lookup
