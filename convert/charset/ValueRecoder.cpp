#include "ValueRecoder.h"

#include "AsciiFolding.h"
#include "Utf8Encoding.h"

namespace kestrane {

ValueRecoder::ValueRecoder(OutputCharset charset, SourceEncoding encoding)
    : charset_(charset), decoder_(encoding) {}

void ValueRecoder::AppendRecoded(std::string& out, std::string_view value) {
    // An ASCII value, as nearly every value is, is UTF-8 as it stands.
    if (!HoldsNonAscii(value) && charset_ == OutputCharset::Utf8) {
        out.append(value);
        return;
    }
    const std::u32string& text = decoder_.Decode(value);
    for (const char32_t c : text) {
        if (charset_ == OutputCharset::Ascii) {
            AppendAsciiFolded(out, c);
        } else {
            AppendUtf8(out, c);
        }
    }
}

}  // namespace kestrane
