#include "AdifText.h"

#include <charconv>

namespace kestrane {

void AppendField(std::string& record, std::string_view tagOpening, std::string_view value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value.size());
    (void)ec;  // a size_t always fits in 24 digits
    record.append(tagOpening);
    record.append(digits, end);
    record.push_back('>');
    record.append(value);
}

std::string AdifHeader(std::string_view version, std::string_view supportAddress) {
    std::string header = "ADIF conversion by Varnhold <ADIF_VER:3>";
    header.append(version);
    header.append("\r\nFor support: ");
    header.append(supportAddress);
    header.append("<EOH>\r\n");
    return header;
}

}  // namespace kestrane
