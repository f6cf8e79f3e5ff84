#include "AdifCursor.h"

#include "FuzzCheck.h"

namespace kestrane::fuzz {

void AdifCursor::ExpectHeader(std::string_view version, std::string_view support) {
    const std::string header = "ADIF conversion by Varnhold <ADIF_VER:3>" + std::string(version) +
                               "\r\nFor support: " + std::string(support) + "<EOH>\r\n";
    Require(text_.substr(0, header.size()) == header, "the output does not start with the header");
    position_ = header.size();
}

AdifField AdifCursor::Next() {
    Require(position_ < text_.size() && text_[position_] == '<', "a field does not start with '<'");
    const std::size_t colon = text_.find(':', position_);
    Require(colon != std::string_view::npos, "a field tag has no ':'");
    const std::string_view tag = text_.substr(position_ + 1, colon - position_ - 1);
    Require(tag.find_first_of("<>") == std::string_view::npos, "a field tag holds '<' or '>'");
    std::size_t at = colon + 1;
    std::size_t declared = 0;
    const std::size_t digitsStart = at;
    while (at < text_.size() && text_[at] >= '0' && text_[at] <= '9') {
        Require(at - digitsStart < 12, "a field length has too many digits");
        declared = declared * 10 + static_cast<std::size_t>(text_[at] - '0');
        ++at;
    }
    Require(at > digitsStart, "a field length has no digits");
    Require(at < text_.size() && text_[at] == '>', "a field length is not closed by '>'");
    ++at;
    Require(declared <= text_.size() - at, "a field value runs past the end of the output");
    position_ = at + declared;
    return {tag, text_.substr(at, declared)};
}

void AdifCursor::ExpectRecordEnd() {
    constexpr std::string_view kEnd = "<EOR>\r\n";
    Require(text_.substr(position_, kEnd.size()) == kEnd, "a record does not end with <EOR> CR LF");
    position_ += kEnd.size();
}

}  // namespace kestrane::fuzz
