#include "FixedLogReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "AdifText.h"
#include "BufferedSource.h"
#include "ByteText.h"

namespace kestrane {
namespace {

constexpr std::size_t kFileHeaderSize = 261;
constexpr std::size_t kRecordSize = 256;

// A field of the record: 1-based first position and width in bytes.
struct FieldSpan {
    std::size_t first;
    std::size_t width;
};

// Record layout. Positions are 1-based; the bytes between fields (7, 12,
// 24, 28, 32, 36, 43, 47, 52) and everything after the comment except the
// two QSL flags are never read.
constexpr FieldSpan kYear{1, 2};        // two digits, 40-99 are 19xx
constexpr FieldSpan kMonthDay{3, 4};    // copied as it stands
constexpr FieldSpan kTimeOn{8, 4};      // HHMM, copied as it stands
constexpr FieldSpan kCall{13, 11};
constexpr FieldSpan kName{53, 20};      // overlaps the comment at 68-72
constexpr FieldSpan kComment{68, 30};

struct TrimmedField {
    std::string_view tag;
    FieldSpan span;
};

// The fields after the DXCC field, in output order, each trimmed.
constexpr std::array<TrimmedField, 10> kTrimmedFields = {{
    {"<RST_RCVD:", {25, 3}},
    {"<RST_SENT:", {29, 3}},
    {"<BAND:", {33, 3}},
    {"<FREQ:", {37, 6}},
    {"<MODE:", {44, 3}},
    {"<TX_PWR:", {48, 4}},
    {"<NAME:", kName},
    {"<COMMENT:", kComment},
    {"<QSL_SENT:", {198, 1}},
    {"<QSL_RCVD:", {200, 1}},
}};

std::string_view Field(std::string_view record, FieldSpan span) { return record.substr(span.first - 1, span.width); }

void ConvertRecord(Conversion& run, std::string_view source, std::int32_t recordNumber, std::string& record) {
    const std::optional<int> yearGroup = ParseYearGroup(Field(source, kYear));
    if (!yearGroup) {
        run.LogProblem("Bad input record : record " + std::to_string(recordNumber));
        return;
    }
    run.BeginRecord(record);
    record.append("<qso_date:8>").append(std::to_string(FourDigitYear(*yearGroup)));
    record.append(Field(source, kMonthDay));
    record.append("<time_on:4>").append(Field(source, kTimeOn));
    const std::string call(TrimControlAndBlanks(Field(source, kCall)));
    AppendField(record, "<call:", call);
    run.AppendDxcc(record, run.LookupDxcc(call));
    for (const TrimmedField& field : kTrimmedFields) {
        AppendField(record, field.tag, TrimControlAndBlanks(Field(source, field.span)));
    }
    run.WriteRecord(record);
}

}  // namespace

void ConvertFixedLog(Conversion& run, const RunChoices& choices) {
    {
        SystemFile source = SystemFile::OpenForReading(choices.sourcePath, SystemFile::ReadLock::Exclusive);
        run.WriteOutput(run.Header("1.0"));

        BufferedSource records(source);
        std::array<char, kFileHeaderSize> fileHeader{};
        records.Read(fileHeader.data(), fileHeader.size());

        std::array<char, kRecordSize> buffer{};
        std::string record;
        std::int32_t recordNumber = 0;
        // Records run to the end of the stream, not to a size taken first:
        // a pipe has no size, and for a file the two agree.
        for (;;) {
            // A partial last record is padded with NUL bytes.
            buffer.fill('\0');
            if (records.Read(buffer.data(), buffer.size()) == 0) break;
            ++recordNumber;
            ConvertRecord(run, std::string_view(buffer.data(), buffer.size()), recordNumber, record);
        }
    }
    run.FinishRun();
}

}  // namespace kestrane
