/*
 * Gives callers a view of the address compiled into the program.
 */
#include "SupportAddress.h"

namespace kestrane {

std::string_view DefaultSupportAddress() { return KESTRANE_SUPPORT_ADDRESS; }

}  // namespace kestrane
