#pragma once

#include <cstdint>
#include <vector>

#include "JetBytes.h"

namespace kestrane::jet {

// The database file as a growing list of pages, numbered from 0. Pages are
// reserved first when their content depends on pages written later (a
// table definition names its usage map, which names the data pages).
class DatabaseImage {
public:
    std::uint32_t Reserve() { return Append(Page{}); }
    std::uint32_t Append(const Page& page) {
        pages_.push_back(page);
        return static_cast<std::uint32_t>(pages_.size() - 1);
    }
    void Set(std::uint32_t number, const Page& page) { pages_.at(number) = page; }
    const std::vector<Page>& Pages() const { return pages_; }

private:
    std::vector<Page> pages_;
};

}  // namespace kestrane::jet
