#include "LogReaders.h"

#include <array>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteText.h"
#include "CallSign.h"
#include "QsoDate.h"
#include "QsoMoment.h"
#include "QsoTime.h"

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
constexpr FieldSpan kMonth{3, 2};       // a leading blank stands for 0
constexpr FieldSpan kDay{5, 2};
constexpr FieldSpan kTimeOn{8, 4};      // HHMM, blanks or NUL when unknown
constexpr FieldSpan kCall{13, 11};
constexpr FieldSpan kRstReceived{25, 3};
constexpr FieldSpan kRstSent{29, 3};
constexpr FieldSpan kBand{33, 3};       // "70C": the field cuts "70CM"
constexpr FieldSpan kFrequency{37, 6};
constexpr FieldSpan kMode{44, 3};       // "RTY", "MT6": longer modes cut
constexpr FieldSpan kPower{48, 4};
constexpr FieldSpan kName{53, 20};      // overlaps the comment at 68-72
constexpr FieldSpan kComment{68, 30};

struct TextField {
    std::string_view tag;
    FieldSpan span;
};

// The fields after the power, in output order.
constexpr std::array<TextField, 4> kFieldsAfterPower = {{
    {"<NAME:", kName},
    {"<COMMENT:", kComment},
    {"<QSL_SENT:", {198, 1}},
    {"<QSL_RCVD:", {200, 1}},
}};

std::string_view Field(std::string_view record, FieldSpan span) { return record.substr(span.first - 1, span.width); }

// A text field holds its value, then NUL bytes where the log ended it, and
// after them whatever the record held before: stale bytes that are no part
// of the value. Blanks and control bytes around the value go as well.
std::string_view TextValue(std::string_view record, FieldSpan span) {
    const std::string_view field = Field(record, span);
    // One pass over the few bytes of the field: a call to a library search
    // costs more than such a field.
    std::size_t first = 0;
    while (first < field.size() && IsControlOrBlank(field[first])) ++first;
    std::size_t end = first;
    while (end < field.size() && field[end] != '\0') ++end;
    while (end > first && IsControlOrBlank(field[end - 1])) --end;
    return field.substr(first, end - first);
}

void WriteTextFields(RunWriter& writer, std::string_view source, const auto& fields) {
    for (const TextField& field : fields) writer.Field(field.tag, TextValue(source, field.span));
}

// Serves the records out of large blocks of the source, so that a run
// makes one system call per block instead of one per record.
class BufferedSource {
public:
    explicit BufferedSource(SystemFile& source) : source_(source), block_(kBlockSize) {}

    // The next size bytes of the source, padded with NUL bytes when the
    // source ends inside them (CutShort then tells); empty when it ended
    // before them. A view of the block, valid until the next call.
    std::string_view Next(std::size_t size) {
        cutShort_ = false;
        if (length_ - position_ < size && !Refill(size)) return {};
        position_ += size;
        return {block_.data() + position_ - size, size};
    }
    bool CutShort() const { return cutShort_; }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Moves the bytes not yet served to the front of the block and reads
    // until at least size bytes are there or the source ends; false when it
    // ended with no byte left.
    bool Refill(std::size_t size) {
        length_ -= position_;
        std::memmove(block_.data(), block_.data() + position_, length_);
        position_ = 0;
        while (length_ < size) {
            const std::size_t read = source_.Read(block_.data() + length_, block_.size() - length_);
            if (read == 0) break;
            length_ += read;
        }
        if (length_ == 0) return false;
        // The source ended inside them: NUL bytes stand for the rest.
        if (length_ < size) {
            std::memset(block_.data() + length_, 0, size - length_);
            length_ = size;
            cutShort_ = true;
        }
        return true;
    }

    SystemFile& source_;
    std::vector<char> block_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool cutShort_ = false;
};

// Converts one record; false when it is no contact and was reported instead.
bool ConvertRecord(RunWriter& writer, CountryResolver& resolver, std::string_view source, std::uint64_t recordNumber) {
    const std::optional<std::string> qsoDate =
        QsoDateFromGroups(Field(source, kYear), Field(source, kMonth), Field(source, kDay));
    const std::optional<std::string> timeOn = qsoDate ? AdifTimeValue(Field(source, kTimeOn)) : std::nullopt;
    // Only the logging program wrote this log: in its code page.
    std::string callText;
    const std::string_view call = CallWithDigitZeros(TextValue(source, kCall), true, callText);
    if (!timeOn || call.empty()) {
        writer.LogProblem("Bad input record : record " + std::to_string(recordNumber));
        return false;
    }
    writer.BeginRecord();
    writer.Field("<qso_date:", *qsoDate);
    writer.Field("<time_on:", *timeOn);
    writer.Field("<call:", call);
    // A checked date and time always make a moment.
    writer.AppendDxcc(resolver.LookupDxcc(call, QsoMomentOf(*qsoDate, *timeOn).value_or(kToday)), call);
    writer.Field("<RST_RCVD:", TextValue(source, kRstReceived));
    writer.Field("<RST_SENT:", TextValue(source, kRstSent));
    writer.RadioFields(TextValue(source, kBand), TextValue(source, kFrequency), TextValue(source, kMode),
                       TextValue(source, kPower));
    WriteTextFields(writer, source, kFieldsAfterPower);
    writer.EndRecord();
    return true;
}

}  // namespace

void ConvertFixedLog(RunWriter& writer, CountryResolver& resolver) {
    SystemFile source = SystemFile::OpenForReading(writer.Choices().sourcePath, SystemFile::ReadLock::Exclusive);
    // As the .TXT reader does, and only once the source is open: an old
    // output, or a link in its place, goes before a file of this run's own
    // is made.
    writer.StartOutput("1.0");

    BufferedSource records(source);
    records.Next(kFileHeaderSize);
    // Records run to the end of the stream, not to a size taken first: a
    // pipe has no size, and for a file the two agree.
    std::uint64_t recordNumber = 0;
    for (std::string_view record = records.Next(kRecordSize); !record.empty(); record = records.Next(kRecordSize)) {
        // A last record that the file's end cuts short is written as far as
        // it goes, and said to be so: its missing fields are empty.
        if (ConvertRecord(writer, resolver, record, ++recordNumber) && records.CutShort()) {
            writer.LogProblem("Record cut short by the end of the file, written as far as it goes : record " +
                              std::to_string(recordNumber));
        }
    }
}

}  // namespace kestrane
