/*
 * Takes a finished record apart field by field and builds it anew, each value recoded or, for a
 * kept tag, copied, and each length written afresh. The stated length bounds a value, so a value
 * may itself hold "<" or ">". Text that does not parse as fields down to its last byte ends in
 * std::logic_error.
 */
#include "RecordRecoder.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace kestrane {
namespace {

// One field of a record: its tag opening up to the colon, and its value.
struct Field {
    std::string_view tagOpening;
    std::string_view value;
};

[[noreturn]] void NotAField(std::string_view text) {
    throw std::logic_error("An ADIF record to recode is not made of fields: " + std::string(text));
}

// Reads the field at the start of text and removes it from text.
Field TakeField(std::string_view& text) {
    const std::size_t colon = text.find(':');
    const std::size_t close = text.find('>');
    // front() needs text that is not empty; the loop in Recode sees to that.
    if (text.front() != '<' || colon == std::string_view::npos || close == std::string_view::npos || close < colon) {
        NotAField(text);
    }
    std::size_t length = 0;
    const char* digitsEnd = text.data() + close;
    const auto [end, error] = std::from_chars(text.data() + colon + 1, digitsEnd, length);
    // Digits must run right up to ">", and the value must fit in what is left: in "<A:3>xyz" close
    // is 4, and 8 - 4 - 1 leaves room for 3.
    if (error != std::errc() || end != digitsEnd || length > text.size() - close - 1) NotAField(text);
    const Field field{text.substr(0, colon + 1), text.substr(close + 1, length)};
    text.remove_prefix(close + 1 + length);
    return field;
}

void AppendLength(std::string& out, std::size_t length) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, length);
    (void)error;  // a size_t always fits in 24 digits
    out.append(digits, end);
}

}  // namespace

RecordRecoder::RecordRecoder(OutputCharset charset, SourceEncoding encoding, std::vector<std::string_view> keptTags)
    : values_(charset, encoding), keptTags_(std::move(keptTags)) {}

const std::string& RecordRecoder::Recode(std::string_view record) {
    // Cleared first, so record must not be a view of the previous result.
    recoded_.clear();
    for (std::string_view rest = record; !rest.empty();) {
        const Field field = TakeField(rest);
        value_.clear();
        if (std::ranges::find(keptTags_, field.tagOpening) != keptTags_.end()) {
            value_.append(field.value);
        } else {
            values_.AppendRecoded(value_, field.value);
        }
        recoded_.append(field.tagOpening);
        // Measured after recoding: a one-byte Windows-1252 é turns "<A:1>" into "<A:2>" in UTF-8.
        AppendLength(recoded_, value_.size());
        recoded_.push_back('>');
        recoded_.append(value_);
    }
    return recoded_;
}

}  // namespace kestrane
