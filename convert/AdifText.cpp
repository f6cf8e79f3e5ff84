/*
 * Builds the ADIF header as one string.
 */
#include "AdifText.h"

namespace kestrane {

std::string AdifHeader(std::string_view version, std::string_view supportAddress) {
    // The length 3 is fixed here, so version must be exactly three bytes.
    std::string header = "ADIF conversion by Varnhold <ADIF_VER:3>";
    header.append(version);
    header.append("\r\nFor support: ");
    header.append(supportAddress);
    header.append("<EOH>\r\n");
    return header;
}

}  // namespace kestrane
