#include "LogReaders.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "AsciiLetters.h"
#include "ByteText.h"
#include "CallSign.h"
#include "ColumnList.h"
#include "ControlBytes.h"
#include "ConversionError.h"
#include "PowerAndZone.h"
#include "QsoDate.h"
#include "QsoMoment.h"
#include "QsoTime.h"
#include "TextLineReader.h"

namespace kestrane {
namespace {

// Columns 3 to 9, the same in both layouts: the reports, then band,
// frequency, mode and power (RunWriter::RadioFields), then the name.
constexpr std::size_t kBandColumn = 5;
constexpr std::size_t kFrequencyColumn = 6;
constexpr std::size_t kModeColumn = 7;
constexpr std::size_t kPowerColumn = 8;
constexpr std::size_t kStateKeyColumn = 17;
constexpr std::string_view kBadRecord = "Bad input record : ";

// How many columns a line needs to be converted: 12 without a layout, 19
// for "Ver 3.06" and 21 for "Other" (all that the layout reads), and at
// least 18 while a state table is loaded (the state step reads column 17).
std::size_t ColumnsNeeded(Layout layout, bool statesLoaded) {
    std::size_t needed = 12;
    if (layout == Layout::Ver306) needed = 19;
    if (layout == Layout::Other) needed = 21;
    return statesLoaded ? std::max(needed, kStateKeyColumn + 1) : needed;
}

// The values of a line's columns as they are written, looked up and used
// as the state key: without the blanks and control bytes around them that
// fixed-width exports pad them with (inner blanks stay). The date column is
// read as it stands.
class ColumnValues {
public:
    explicit ColumnValues(const ColumnList& columns) : columns_(columns) {}
    // Blanks and control bytes end an unquoted column, and a NUL byte the
    // line: only a quoted column can have them at its ends.
    std::string_view operator[](std::size_t index) const {
        return columns_.Quoted(index) ? TrimControlAndBlanks(columns_[index]) : columns_[index];
    }

private:
    const ColumnList& columns_;
};

// An "L" in the QSL-sent column means the card was requested; ADIF says R.
void WriteQslSent(RunWriter& writer, std::string_view column) {
    const bool requested = column.size() == 1 && UpperAsciiByte(column.front()) == 'L';
    writer.Field("<QSL_SENT:", requested ? std::string_view("R") : column);
}

// The time off is no key of the contact: a value that is no time is kept as
// logged rather than costing the record.
void WriteTimeOff(RunWriter& writer, std::string_view column) {
    const std::optional<std::string> time = AdifTimeValue(column);
    writer.Field("<TIME_OFF:", time ? std::string_view(*time) : column);
}

void WriteOtherFields(RunWriter& writer, const ColumnValues& values) {
    writer.Field("<COMMENT:", values[10]);
    writer.Field("<NOTES:", values[11]);
    WriteTimeOff(writer, values[16]);
    WriteQslSent(writer, values[17]);
    writer.Field("<QSL_RCVD:", values[18]);
    writer.Field("<COUNTRY:", values[20]);
}

void WriteVer306Fields(RunWriter& writer, const ColumnValues& values, std::string& scratch) {
    writer.Field("<QTH:", values[10]);
    scratch.assign(values[12]).append(" ").append(values[13]);
    writer.Field("<ADDRESS:", TrimControlAndBlanks(scratch));
    writer.Field("<NOTES:", values[11]);
    WriteQslSent(writer, values[14]);
    writer.Field("<QSL_RCVD:", values[15]);
    // A zone that is no whole number would cost some importers the contact.
    writer.Field("<CQZ:", AdifCqZone(values[16]));
    writer.Field("<Country:", values[17]);
    writer.Field("<PFX:", values[18]);
}

// The problem line of a line that was too long: its first 1,024 bytes and
// its length.
std::string OverlongLineProblem(std::string_view start, std::size_t length) {
    constexpr std::size_t kShownBytes = 1024;
    std::string problem(kBadRecord);
    problem.append(start.substr(0, kShownBytes)).append(" ... (").append(std::to_string(length)).append(" bytes)");
    return problem;
}

// The date and time of a line that is a contact: enough columns, a
// calendar date, a time of day or none, and a call.
struct ContactStart {
    std::string qsoDate;
    std::string timeOn;
};

std::optional<ContactStart> CheckContact(const ColumnList& columns, std::size_t needed, DateOrder order) {
    if (columns.size() < needed) return std::nullopt;
    std::optional<std::string> qsoDate = QsoDateOfTextColumn(columns[0], order);
    if (!qsoDate) return std::nullopt;
    std::optional<std::string> timeOn = AdifTimeValue(columns[1]);
    if (!timeOn || TrimControlAndBlanks(columns[2]).empty()) return std::nullopt;
    return ContactStart{std::move(*qsoDate), std::move(*timeOn)};
}

// scratch is reused from line to line to spare an allocation per record.
void WriteContact(RunWriter& writer, CountryResolver& resolver, const StateTable* states, const ColumnValues& values,
                  const ContactStart& start, std::string& scratch, bool lineClean) {
    writer.BeginRecord();
    if (lineClean) writer.SourceIsClean();
    writer.Field("<QSO_DATE:", start.qsoDate);
    writer.Field("<TIME_ON:", start.timeOn);
    // The slashed zero of a call as the value's own encoding has it.
    std::string callText;
    const std::string_view call = CallWithDigitZeros(values[2], false, callText);
    // A checked date and time always make a moment.
    const DxccLookup found = resolver.LookupDxcc(call, QsoMomentOf(start.qsoDate, start.timeOn).value_or(kToday));
    writer.Field("<CALL:", call);
    writer.AppendDxcc(found, call);
    writer.Field("<RST_RCVD:", values[3]);
    writer.Field("<RST_SENT:", values[4]);
    writer.RadioFields(values[kBandColumn], values[kFrequencyColumn], values[kModeColumn], values[kPowerColumn]);
    writer.Field("<NAME:", values[9]);
    const Layout layout = writer.Choices().layout;
    if (layout == Layout::Other) {
        WriteOtherFields(writer, values);
    } else if (layout == Layout::Ver306) {
        WriteVer306Fields(writer, values, scratch);
    }
    if (states) {
        if (const auto state = states->StateFor(found.number, values[kStateKeyColumn])) writer.Field("<State:", *state);
    }
    writer.EndRecord();
}

}  // namespace

void ConvertTextLog(RunWriter& writer, CountryResolver& resolver, const StateTable* states,
                    std::optional<SystemFile> opened) {
    const RunChoices& choices = writer.Choices();
    if (!choices.dateOrder) {
        throw ConversionError("Choose the date order of the .TXT log before converting it");
    }
    // The source opens before the old output goes, so a missing source
    // leaves the previous output in place.
    SystemFile source =
        opened ? std::move(*opened) : SystemFile::OpenForReading(choices.sourcePath, SystemFile::ReadLock::None);
    writer.StartOutput("2.0");

    TextLineReader lines(source);
    const std::size_t needed = ColumnsNeeded(choices.layout, states != nullptr);
    // Reused from line to line, so that a run does not allocate per line.
    ColumnList columns;
    std::string scratch;
    while (!lines.AtEnd()) {
        const SourceLine line = lines.ReadLine();
        if (line.TooLong()) {
            writer.LogProblem(OverlongLineProblem(line.text, line.length));
            continue;
        }
        columns.Split(line.text);
        if (const std::optional<ContactStart> start = CheckContact(columns, needed, *choices.dateOrder)) {
            // Nearly every line holds no control byte at all: one look at
            // the whole line spares one at each of its values.
            const bool clean = HoldsNoControlByte(line.text);
            WriteContact(writer, resolver, states, ColumnValues(columns), *start, scratch, clean);
        } else {
            writer.LogProblem(std::string(kBadRecord).append(line.text));
        }
    }
}

}  // namespace kestrane
