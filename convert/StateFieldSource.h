#pragma once

#include <string_view>

#include "ByteBuffer.h"

namespace kestrane {

// Adds the state field of US contacts to a .TXT record. The conversion runs
// it only when a state table is loaded.
class StateFieldSource {
public:
    virtual ~StateFieldSource() = default;
    // dxccNumber is what the resolver returned for the record, key is the
    // record's column 17. Appends at most one field to record.
    virtual void AppendStateField(ByteBuffer& record, std::string_view dxccNumber,
                                  std::string_view key) const = 0;
};

}  // namespace kestrane
