#pragma once

#include <string>
#include <string_view>

#include "OutputCharset.h"
#include "SourceTextDecoder.h"

namespace kestrane {

// Turns one text value of a source into the bytes that a run writes in its
// chosen output charset.
class ValueRecoder {
public:
    // charset is Utf8 or Ascii: AsIs needs no recoder.
    ValueRecoder(OutputCharset charset, SourceEncoding encoding);

    // Appends the recoded value to out.
    void AppendRecoded(std::string& out, std::string_view value);

private:
    OutputCharset charset_;
    SourceTextDecoder decoder_;
};

}  // namespace kestrane
