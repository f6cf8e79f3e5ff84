#include "SourceKind.h"

#include <string_view>

#include "AsciiLetters.h"

namespace kestrane {

SourceKind ClassifySource(const std::string& sourcePath) {
    const std::size_t slash = sourcePath.rfind('/');
    const std::string upper =
        UpperAscii(slash == std::string::npos ? std::string_view(sourcePath)
                                              : std::string_view(sourcePath).substr(slash + 1));
    if (upper.find(".DAT") != std::string::npos) return SourceKind::FixedRecord;
    if (upper.find(".TXT") != std::string::npos) return SourceKind::CommaSeparated;
    return SourceKind::None;
}

}  // namespace kestrane
