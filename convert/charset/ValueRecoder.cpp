#include "ValueRecoder.h"

#include <algorithm>

#include "AsciiFolding.h"
#include "Utf8Encoding.h"

namespace kestrane {
namespace {

bool IsPrintableAscii(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char byte) { return byte >= 0x20 && byte <= 0x7E; });
}

}  // namespace

ValueRecoder::ValueRecoder(OutputCharset charset, SourceEncoding encoding)
    : charset_(charset), decoder_(encoding) {}

void ValueRecoder::AppendRecoded(std::string& out, std::string_view value) {
    // Nearly every value is plain ASCII already and stays as it is.
    if (charset_ == OutputCharset::Utf8 ? !HoldsNonAscii(value) : IsPrintableAscii(value)) {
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
