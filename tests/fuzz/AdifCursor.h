#pragma once

// Walks through the ADIF text a run wrote, field by field, and aborts at the
// first byte that does not fit the form "<TAG:length>value".
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane::fuzz {

struct AdifField {
    std::string_view tag;
    std::string_view value;
};

class AdifCursor {
public:
    // text must outlive the cursor.
    explicit AdifCursor(std::string_view text) : text_(text) {}

    // The two header lines with the given version and support address.
    void ExpectHeader(std::string_view version, std::string_view support);
    // The next field, its value as long as its tag says.
    AdifField Next();
    // "<EOR>" and CR LF.
    void ExpectRecordEnd();
    bool AtEnd() const { return position_ == text_.size(); }
    // The number of bytes read so far.
    std::size_t Position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace kestrane::fuzz
