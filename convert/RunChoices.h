#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "OutputCharset.h"
#include "SourceKind.h"

namespace kestrane {

// Order of the three two-byte groups in the date column of a .TXT log.
// The values are the item indexes of the date-order box.
enum class DateOrder { MMDDYY = 0, DDMMYY = 1, YYMMDD = 2, YYDDMM = 3 };

// The name of an order, as the window's list and the batch command spell it.
constexpr std::string_view DateOrderName(DateOrder order) {
    constexpr std::string_view kNames[] = {"MMDDYY", "DDMMYY", "YYMMDD", "YYDDMM"};
    return kNames[static_cast<int>(order)];
}

// Column layout of a .TXT log. None appends no layout fields at all.
enum class Layout { None, Ver306, Other };

// What the user chose for one conversion. The window and the batch command
// fill it; the conversion only reads it.
struct RunChoices {
    std::string sourcePath;
    std::string outputPath;
    std::string operatorCall;
    std::optional<DateOrder> dateOrder;
    Layout layout = Layout::None;
    // The ADIF goes to standard output instead of outputPath (the batch
    // command's "-"); the problem file stays a file.
    bool outputToStandardOutput = false;
    // How the text values from the source and the state table are written;
    // the header, the operator's call and the problem file never change.
    OutputCharset charset = OutputCharset::AsIs;
    // ClassifySource(sourcePath), worked out once by whoever fills the
    // choices: it picks the reader, and the encoding a charset decodes.
    SourceKind sourceKind = SourceKind::None;
};

}  // namespace kestrane
