// A .DAT source through the whole conversion: every 256-byte record after
// the 261-byte file header becomes one record or one problem line, the last
// partial record read as padded with NUL bytes, and every field of the
// output parses with its written length. A record becomes a record of the
// output only when its date is a day of the calendar, its time is empty or a
// clock time and its call holds more than blanks and control bytes; the
// first of these that fails rejects it, before the call is looked up. A text
// field's value is its bytes from the first one above blank up to a NUL
// byte, without the blanks and control bytes at its end: what follows a NUL
// is stale and never shows.
//
// Input: the source bytes. The file header is never read by the converter,
// so its first byte steers the harness:
//   bit  7    254 filler records go between the header and the input's
//             records, so that the input's first record straddles the end
//             of the reader's first block;
//   bits 4-5  1: the run writes UTF-8, 2: it folds to ASCII (--charset);
//             0 and 3: the log's bytes as they are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdifCursor.h"
#include "CallSign.h"
#include "CharsetModel.h"
#include "Conversion.h"
#include "DateTimeModel.h"
#include "FuzzCheck.h"
#include "FuzzRunParts.h"
#include "RadioModel.h"
#include "SystemFile.h"
#include "TempDir.h"

namespace {

using namespace kestrane;
using namespace kestrane::fuzz;

constexpr char kSupport[] = "help@example.org";
constexpr char kOperator[] = "N0CALL";
constexpr std::size_t kHeaderSize = 261;
constexpr std::size_t kRecordSize = 256;
constexpr std::size_t kFillerRecords = 254;

std::string FillerRecord() {
    std::string record(kRecordSize, ' ');
    record.replace(0, 11, "070615 1432");
    record.replace(12, 6, "K1FILL");
    return record;
}

// The value of a text field: leading bytes up to blank skipped, cut at the
// next NUL byte, trailing bytes up to blank dropped.
std::string ModelFixedText(std::string_view bytes) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!bytes.empty() && isBlank(bytes.front())) bytes.remove_prefix(1);
    bytes = bytes.substr(0, bytes.find('\0'));
    while (!bytes.empty() && isBlank(bytes.back())) bytes.remove_suffix(1);
    return std::string(bytes);
}

std::string FixedCall(std::string_view record) { return ModelFixedText(record.substr(12, 11)); }

// Text fields after the DXCC field: tag, 0-based first byte, width.
struct FieldSpan {
    std::string_view tag;
    std::size_t first;
    std::size_t width;
};
constexpr std::array<FieldSpan, 10> kTextFields = {{
    {"RST_RCVD", 24, 3},
    {"RST_SENT", 28, 3},
    {"BAND", 32, 3},
    {"FREQ", 36, 6},
    {"MODE", 43, 3},
    {"TX_PWR", 47, 4},
    {"NAME", 52, 20},
    {"COMMENT", 67, 30},
    {"QSL_SENT", 197, 1},
    {"QSL_RCVD", 199, 1},
}};

void ExpectField(AdifCursor& cursor, std::string_view tag, std::string_view value) {
    const AdifField field = cursor.Next();
    Require(field.tag == tag, "a record holds another field than expected here");
    Require(field.value == value, "a field holds another value than its record bytes");
}

// The call field: the slashed zeros of the call as logged are digits, and
// the rest is written in the run's charset.
void ExpectCall(AdifCursor& cursor, const ValueModel& model, std::string_view record, const std::string& call) {
    if (model.Charset() == WrittenCharset::AsIs) {
        ExpectField(cursor, "call", ModelText(call));
        return;
    }
    const AdifField field = cursor.Next();
    Require(field.tag == "call", "a record holds another field than expected here");
    const std::u32string text = ModelDigitZeros(model.Decoded(ModelText(FixedCall(record))));
    Require(model.MatchesText(field.value, text), "the call field holds another call");
}

void CheckRecord(AdifCursor& cursor, const ValueModel& model, std::string_view source, const std::string& date,
                 const std::string& timeOn, const std::string& call) {
    const DxccLookup found = CallResolver::AnswerFor(call);
    ExpectField(cursor, "station_callsign", kOperator);
    ExpectField(cursor, "qso_date", date);
    ExpectField(cursor, "time_on", timeOn);
    ExpectCall(cursor, model, source, call);
    ExpectField(cursor, "DXCC", found.problem.empty() ? found.number : "");
    const auto text = [source](const FieldSpan& span) { return ModelFixedText(source.substr(span.first, span.width)); };
    // Each field with the trimmed bytes it comes from: a DEL there is
    // written as a blank, which may then stand at an end of the field.
    struct ExpectedField {
        std::string tag;
        std::string value;
        std::string bytes;
    };
    std::vector<ExpectedField> expected = {{"RST_RCVD", ModelText(text(kTextFields[0])), text(kTextFields[0])},
                                           {"RST_SENT", ModelText(text(kTextFields[1])), text(kTextFields[1])}};
    const std::string band = text(kTextFields[2]);
    const std::string freq = text(kTextFields[3]);
    const std::string mode = text(kTextFields[4]);
    const std::string power = text(kTextFields[5]);
    for (auto& [tag, value] : ModelRadioFields(band, freq, mode, power)) {
        const std::string& bytes = tag == "BAND" ? band : tag == "FREQ" ? freq : tag == "TX_PWR" ? power : mode;
        expected.push_back({tag, std::move(value), bytes});
    }
    for (std::size_t i = 6; i < kTextFields.size(); ++i) {
        expected.push_back({std::string(kTextFields[i].tag), ModelText(text(kTextFields[i])), text(kTextFields[i])});
    }
    // An end byte of a written field: above blank, or the blank of a DEL
    // that ends the logged bytes on the same side.
    const auto cleanEnd = [](char written, bool fromDel) {
        return static_cast<unsigned char>(written) > 32 || (written == ' ' && fromDel);
    };
    for (const ExpectedField& want : expected) {
        const AdifField field = cursor.Next();
        Require(field.tag == want.tag, "a record holds another field than expected here");
        Require(model.Matches(field.value, want.value), "a field holds another value than its record bytes");
        Require(field.value.empty() || (cleanEnd(field.value.front(), want.bytes.starts_with('\x7f')) &&
                                        cleanEnd(field.value.back(), want.bytes.ends_with('\x7f'))),
                "a text field keeps a blank or control byte at an end");
        Require(field.value.find('\0') == std::string_view::npos, "a text field holds a NUL byte");
    }
    cursor.ExpectRecordEnd();
}

struct Workspace {
    testing::TempDir dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace ws;
    std::string source(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 0x80) != 0 && size >= kHeaderSize) {
        std::string filler;
        for (std::size_t i = 0; i < kFillerRecords; ++i) filler += FillerRecord();
        source.insert(kHeaderSize, filler);
    }
    RunChoices choices;
    choices.sourcePath = ws.dir.File("log.dat");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    choices.outputPath = ws.dir.File("out.adi");
    choices.operatorCall = kOperator;
    const int charsetBits = size > 0 ? (data[0] >> 4) & 3 : 0;
    const WrittenCharset charset = charsetBits == 1   ? WrittenCharset::Utf8
                                   : charsetBits == 2 ? WrittenCharset::Ascii
                                                      : WrittenCharset::AsIs;
    choices.charset = RunCharset(charset);
    // A .DAT log holds only what the logging program wrote: Windows-1252.
    const ValueModel model(charset, true);
    testing::WriteBytes(choices.sourcePath, source);
    const std::string problemPath = ws.dir.File("KSTR.ERR");
    RemoveFileIfPresent(problemPath);

    CallResolver resolver;
    CountingObserver observer;
    Conversion run(ws.dir.path().string(), resolver, observer, kSupport);
    RunSummary summary;
    try {
        summary = run.Start(choices);
    } catch (const std::exception& error) {
        Fail(std::string("a run over a readable source stopped: ") + error.what());
    }
    Require(summary.kind == SourceKind::FixedRecord, "a .dat source was not read as fixed records");
    Require(resolver.closes == 1, "the lookup was not closed exactly once");

    const std::string output = testing::ReadBytes(choices.outputPath);
    AdifCursor cursor(output);
    cursor.ExpectHeader("1.0", kSupport);
    Require(ModelOutputFits(charset, output, cursor.Position()), "the output breaks the promise of its charset");
    std::string problems;
    std::vector<std::string> calls;
    std::int32_t records = 0;
    std::int32_t recordNumber = 0;
    for (std::size_t at = kHeaderSize; at < source.size(); at += kRecordSize) {
        ++recordNumber;
        std::string record = source.substr(at, kRecordSize);
        record.resize(kRecordSize, '\0');
        const std::string_view bytes(record);
        const std::optional<std::string> date =
            ModelQsoDate(bytes.substr(0, 2), bytes.substr(2, 2), bytes.substr(4, 2));
        const std::optional<std::string> timeOn = date ? ModelTimeOn(bytes.substr(7, 4)) : std::nullopt;
        const std::string call = CallWithDigitZeros(FixedCall(bytes), true);
        if (!timeOn || call.empty()) {
            problems += "Bad input record : record " + std::to_string(recordNumber) + "\r\n";
            continue;
        }
        const DxccLookup found = CallResolver::AnswerFor(call);
        if (!found.problem.empty()) problems += found.problem + "\r\n";
        if (found.problem.empty() && ModelOddCall(call)) {
            problems += "Call sign with characters no call sign has: " + call + "\r\n";
        }
        CheckRecord(cursor, model, bytes, *date, *timeOn, call);
        calls.push_back(call);
        ++records;
        if (at + kRecordSize > source.size()) {
            problems += "Record cut short by the end of the file, written as far as it goes : record " +
                        std::to_string(recordNumber) + "\r\n";
        }
    }
    Require(cursor.AtEnd(), "the output holds more than the header and the records");
    Require(resolver.asked == calls, "the resolver was asked about other calls than the records hold");
    Require(summary.recordsWritten == records, "the run reports another number of records");
    Require(observer.records == records, "the progress count ended elsewhere");
    if (problems.empty()) {
        Require(summary.problems == 0 && observer.questions == 0, "a run without problems reported some");
        Require(!testing::FileExists(problemPath), "a run without problems wrote a problem file");
    } else {
        Require(observer.questions == 1, "a run with problems did not ask once about them");
        Require(testing::ReadBytes(problemPath) == problems, "the problem file holds other lines");
    }
    return 0;
}
