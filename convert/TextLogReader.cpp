#include "TextLogReader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "AdifText.h"
#include "AsciiLetters.h"
#include "ByteText.h"
#include "ColumnList.h"
#include "ConversionError.h"
#include "DateColumn.h"
#include "QsoTime.h"
#include "TextLineReader.h"

namespace kestrane {
namespace {

// Columns 3 to 9, the same in both layouts.
constexpr std::array<std::string_view, 7> kCommonTags = {
    "<RST_RCVD:", "<RST_SENT:", "<BAND:", "<FREQ:", "<MODE:", "<TX_PWR:", "<NAME:"};
constexpr std::size_t kFirstCommonColumn = 3;
constexpr std::size_t kStateKeyColumn = 17;

// How many columns a line needs to be converted: 12 without a layout, 19
// for "Ver 3.06" and 21 for "Other" (all that the layout reads), and at
// least 18 while a state table is loaded (the state step reads column 17).
std::size_t ColumnsNeeded(Layout layout, bool statesLoaded) {
    std::size_t needed = 12;
    if (layout == Layout::Ver306) needed = 19;
    if (layout == Layout::Other) needed = 21;
    return statesLoaded ? std::max(needed, kStateKeyColumn + 1) : needed;
}

// An "L" in the QSL-sent column means the card was requested; ADIF says R.
void AppendQslSent(std::string& record, const std::string& column) {
    if (UpperAscii(column) == "L") {
        record.append("<QSL_SENT:1>R");
    } else {
        AppendField(record, "<QSL_SENT:", column);
    }
}

void AppendOtherFields(std::string& record, const ColumnList& columns) {
    AppendField(record, "<COMMENT:", columns[10]);
    AppendField(record, "<NOTES:", columns[11]);
    AppendField(record, "<TIME_OFF:", columns[16]);
    AppendQslSent(record, columns[17]);
    AppendField(record, "<QSL_RCVD:", columns[18]);
    AppendField(record, "<COUNTRY:", columns[20]);
}

// scratch is reused from line to line to spare an allocation per record.
void AppendVer306Fields(std::string& record, const ColumnList& columns, std::string& scratch) {
    AppendField(record, "<QTH:", columns[10]);
    scratch.assign(columns[12]).append(" ").append(columns[13]);
    AppendField(record, "<ADDRESS:", TrimControlAndBlanks(scratch));
    AppendField(record, "<NOTES:", columns[11]);
    AppendQslSent(record, columns[14]);
    AppendField(record, "<QSL_RCVD:", columns[15]);
    AppendField(record, "<CQZ:", columns[16]);
    AppendField(record, "<Country:", columns[17]);
    AppendField(record, "<PFX:", columns[18]);
}

struct RecordBuffers {
    std::string record;
    std::string scratch;
};

void ConvertLine(RecordSink& sink, const RunChoices& choices, const ColumnList& columns,
                 const std::string& qsoDate, RecordBuffers& buffers) {
    std::string& record = buffers.record;
    sink.BeginRecord(record);
    record.append("<QSO_DATE:8>").append(qsoDate);
    AppendField(record, "<TIME_ON:", TimeOnValue(columns[1]));
    const DxccLookup found = sink.LookupDxcc(columns[2]);
    AppendField(record, "<CALL:", columns[2]);
    const std::string number = sink.AppendDxcc(record, found);
    for (std::size_t i = 0; i < kCommonTags.size(); ++i) {
        AppendField(record, kCommonTags[i], columns[kFirstCommonColumn + i]);
    }
    if (choices.layout == Layout::Other) {
        AppendOtherFields(record, columns);
    } else if (choices.layout == Layout::Ver306) {
        AppendVer306Fields(record, columns, buffers.scratch);
    }
    if (const StateFieldSource* states = sink.States()) {
        states->AppendStateField(record, number, columns[kStateKeyColumn]);
    }
    sink.WriteRecord(record);
}

}  // namespace

void ConvertTextLog(RecordSink& sink) {
    const RunChoices& choices = sink.Choices();
    if (!choices.dateOrder) {
        throw ConversionError("Choose the date order of the .TXT log before converting it");
    }
    // The source opens before the old output goes, so a missing source
    // leaves the previous output in place.
    SystemFile source = SystemFile::OpenForReading(choices.sourcePath, SystemFile::ReadLock::None);
    sink.RemoveOldOutput();
    sink.WriteHeader("2.0");

    TextLineReader lines(source);
    ColumnList columns;
    const std::size_t needed = ColumnsNeeded(choices.layout, sink.States() != nullptr);
    std::string line;
    RecordBuffers buffers;
    do {
        if (const std::size_t length = lines.ReadLine(line); length > line.size()) {
            sink.LogProblem(OverlongLineProblem(line, length));
            continue;
        }
        columns.Split(line);
        const std::optional<std::string> qsoDate =
            columns.size() >= needed ? QsoDateValue(columns[0], *choices.dateOrder) : std::nullopt;
        if (qsoDate) {
            ConvertLine(sink, choices, columns, *qsoDate, buffers);
        } else {
            sink.LogProblem("Bad input record : " + line);
        }
    } while (!lines.AtEnd());
}

}  // namespace kestrane
