#include "LogReaders.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "AdifText.h"
#include "AsciiLetters.h"
#include "ByteText.h"
#include "ColumnList.h"
#include "ConversionError.h"
#include "Frequency.h"
#include "MonthDay.h"
#include "PartedConversion.h"
#include "QsoTime.h"
#include "TextLineReader.h"

namespace kestrane {
namespace {

struct ColumnField {
    std::string_view tag;
    std::size_t column;
};

// Columns 3 to 9, the same in both layouts; the frequency (column 6) sits
// between these two groups.
constexpr std::array<ColumnField, 3> kFieldsBeforeFrequency = {{{"<RST_RCVD:", 3}, {"<RST_SENT:", 4}, {"<BAND:", 5}}};
constexpr std::size_t kFrequencyColumn = 6;
constexpr std::array<ColumnField, 3> kFieldsAfterFrequency = {{{"<MODE:", 7}, {"<TX_PWR:", 8}, {"<NAME:", 9}}};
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
void AppendQslSent(ByteBuffer& record, std::string_view column) {
    if (column.size() == 1 && UpperAsciiByte(column.front()) == 'L') {
        record.Append("<QSL_SENT:1>R");
    } else {
        AppendField(record, "<QSL_SENT:", column);
    }
}

void AppendColumnFields(ByteBuffer& record, const ColumnList& columns, const auto& fields) {
    for (const ColumnField& field : fields) AppendField(record, field.tag, columns[field.column]);
}

// The time off is no key of the contact: a value that is no time is kept as
// logged rather than costing the record.
void AppendTimeOff(ByteBuffer& record, std::string_view column) {
    const std::optional<std::string> time = AdifTimeValue(column);
    AppendField(record, "<TIME_OFF:", time ? std::string_view(*time) : column);
}

void AppendOtherFields(ByteBuffer& record, const ColumnList& columns) {
    AppendField(record, "<COMMENT:", columns[10]);
    AppendField(record, "<NOTES:", columns[11]);
    AppendTimeOff(record, columns[16]);
    AppendQslSent(record, columns[17]);
    AppendField(record, "<QSL_RCVD:", columns[18]);
    AppendField(record, "<COUNTRY:", columns[20]);
}

// The problem line of a line that was too long: its first 1,024 bytes and
// its length.
std::string OverlongLineProblem(std::string_view start, std::size_t length) {
    constexpr std::size_t kShownBytes = 1024;
    std::string problem = "Bad input record : ";
    problem.append(start.substr(0, kShownBytes)).append(" ... (").append(std::to_string(length)).append(" bytes)");
    return problem;
}

// scratch is reused from line to line to spare an allocation per record.
void AppendVer306Fields(ByteBuffer& record, const ColumnList& columns, std::string& scratch) {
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

void ConvertLine(RecordSink& sink, const RunChoices& choices, const ColumnList& columns, const ContactStart& start,
                 std::string& scratch) {
    ByteBuffer& record = sink.BeginRecord();
    record.Append("<QSO_DATE:8>");
    record.Append(start.qsoDate);
    AppendField(record, "<TIME_ON:", start.timeOn);
    const DxccLookup found = sink.LookupDxcc(columns[2]);
    AppendField(record, "<CALL:", columns[2]);
    sink.AppendDxcc(record, found);
    AppendColumnFields(record, columns, kFieldsBeforeFrequency);
    AppendFrequencyField(record, columns[kFrequencyColumn]);
    AppendColumnFields(record, columns, kFieldsAfterFrequency);
    if (choices.layout == Layout::Other) {
        AppendOtherFields(record, columns);
    } else if (choices.layout == Layout::Ver306) {
        AppendVer306Fields(record, columns, scratch);
    }
    if (const StateTable* states = sink.States()) {
        states->AppendStateField(record, found.number, columns[kStateKeyColumn]);
    }
    sink.WriteRecord(record);
}

// Converts the lines of a .TXT log one by one; each thread of a run has
// one, with the columns and texts it reuses from line to line.
class TextLineConverter : public UnitConverter {
public:
    TextLineConverter(const RunChoices& choices, bool statesLoaded)
        : choices_(choices), needed_(ColumnsNeeded(choices.layout, statesLoaded)) {}

    // length: the whole line's, of which line holds at most the first
    // TextLineReader::kMaxLineBytes.
    void Convert(RecordSink& sink, std::string_view line, std::uint64_t length) override {
        if (length > line.size()) {
            sink.LogProblem(OverlongLineProblem(line, length));
            return;
        }
        columns_.Split(line);
        if (const std::optional<ContactStart> start = CheckContact(columns_, needed_, *choices_.dateOrder)) {
            ConvertLine(sink, choices_, columns_, *start, scratch_);
        } else {
            sink.LogProblem(problem_.assign("Bad input record : ").append(line));
        }
    }

private:
    const RunChoices& choices_;
    std::size_t needed_;
    ColumnList columns_;
    std::string scratch_;
    std::string problem_;
};

}  // namespace

void ConvertTextLog(RecordSink& sink, RunOutput& output) {
    const RunChoices& choices = sink.Choices();
    if (!choices.dateOrder) {
        throw ConversionError("Choose the date order of the .TXT log before converting it");
    }
    // The source opens before the old output goes, so a missing source
    // leaves the previous output in place.
    SystemFile source = SystemFile::OpenForReading(choices.sourcePath, SystemFile::ReadLock::None);
    output.StartOutput("2.0");

    TextLineReader lines(source);
    const bool statesLoaded = sink.States() != nullptr;
    PartedConversion conversion(sink, source, [&] { return std::make_unique<TextLineConverter>(choices, statesLoaded); });
    conversion.Run([&] {
        do {
            const SourceLine line = lines.ReadLine();
            conversion.Add(line.text, line.length);
        } while (!lines.AtEnd());
    });
}

}  // namespace kestrane
