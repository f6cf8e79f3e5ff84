/*
 * Picks a log's format from its file name alone, without opening the file.
 */
#include "SourceKind.h"

#include <filesystem>

#include "AsciiLetters.h"

namespace kestrane {

SourceKind ClassifySource(const std::string& sourcePath) {
    const std::string upper = UpperAscii(std::filesystem::path(sourcePath).filename().string());
    // Matches a substring, not an extension: "log.data" is FixedRecord too.
    if (upper.find(".DAT") != std::string::npos) return SourceKind::FixedRecord;
    if (upper.find(".TXT") != std::string::npos) return SourceKind::CommaSeparated;
    return SourceKind::None;
}

}  // namespace kestrane
