/*
 * Grows the page list up to the 2 GiB limit. A page's number is its index, and pages are not
 * removed or moved here, so numbers handed out stay valid.
 */
#include "JetDatabaseImage.h"

#include <stdexcept>

namespace kestrane::jet {

namespace {

// Jet 4 files end at 2 GiB.
constexpr std::size_t kMaxPages = (std::size_t{2} << 30) / kPageSize;

}  // namespace

std::uint32_t DatabaseImage::Reserve() { return Append(Page{}); }

std::uint32_t DatabaseImage::Append(const Page& page) {
    if (pages_.size() >= kMaxPages) throw std::runtime_error("the database would exceed the 2 GiB a Jet 4 file can hold");
    pages_.push_back(page);
    return static_cast<std::uint32_t>(pages_.size() - 1);
}

// A number that has not been handed out yet makes at() throw std::out_of_range.
void DatabaseImage::Set(std::uint32_t number, const Page& page) { pages_.at(number) = page; }

std::uint32_t DatabaseImage::NextPageNumber() const { return static_cast<std::uint32_t>(pages_.size()); }

}  // namespace kestrane::jet
