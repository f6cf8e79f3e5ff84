#include "JetTextEncoding.h"

namespace kestrane::jet {

namespace {

bool CanCompress(std::string_view latin1) {
    // Shorter text gains nothing from the two-byte marker; readers also
    // take a value of two bytes or fewer as plain UCS-2.
    return latin1.size() > 2 && latin1.find('\0') == std::string_view::npos;
}

}  // namespace

Bytes EncodeJet4Text(std::string_view latin1) {
    Bytes out;
    if (CanCompress(latin1)) {
        out.reserve(latin1.size() + 2);
        out.push_back(0xFF);
        out.push_back(0xFE);
        for (char c : latin1) out.push_back(static_cast<std::uint8_t>(c));
        return out;
    }
    out.reserve(latin1.size() * 2);
    for (char c : latin1) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0x00);
    }
    return out;
}

}  // namespace kestrane::jet
