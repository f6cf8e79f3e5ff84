#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ValueRecoder.h"

namespace kestrane {

// Recodes the values of a finished ADIF record ("<TAG:LENGTH>VALUE" fields
// one after another) into the run's output charset, and gives every field
// the length in bytes of the value it now holds. Records are recoded whole,
// once built, so that the readers that build them know nothing of charsets.
class RecordRecoder {
public:
    // charset is Utf8 or Ascii. Fields whose tag opening (as "<DXCC:") is in
    // keptTags keep their bytes: values that do not come from the source.
    RecordRecoder(OutputCharset charset, SourceEncoding encoding, std::vector<std::string_view> keptTags);

    // The recoded record; valid until the next call.
    const std::string& Recode(std::string_view record);

private:
    ValueRecoder values_;
    std::vector<std::string_view> keptTags_;
    // Reused from record to record.
    std::string recoded_;
    std::string value_;
};

}  // namespace kestrane
