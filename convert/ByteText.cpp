#include "ByteText.h"

#include "Trim.h"

namespace kestrane {

std::string_view TrimControlAndBlanks(std::string_view text) { return Trim(text, IsControlOrBlank); }

}  // namespace kestrane
