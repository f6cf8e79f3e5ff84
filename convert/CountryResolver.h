#pragma once

#include <string>
#include <string_view>

#include "QsoMoment.h"

namespace kestrane {

// Result of resolving one call sign. An empty problem means that number is
// written as it stands, even when it is empty.
struct DxccLookup {
    std::string number;
    std::string problem;
};

// The country lookup as the conversion sees it.
class CountryResolver {
public:
    virtual ~CountryResolver() = default;
    // The entity call counted for at the contact's moment.
    virtual DxccLookup LookupDxcc(std::string_view call, QsoMoment when) = 0;
    // Ends the lookup connection; called once at the end of every run, also
    // when nothing is open.
    virtual void CloseLookup() = 0;
};

}  // namespace kestrane
