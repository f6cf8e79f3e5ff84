// A .TXT source through everything that reads it: the line reader and the
// column splitter are each compared with a plain byte-by-byte reading, and
// the whole conversion must turn every line into either one record or one
// problem line, in an output whose fields all parse. A line becomes a record
// only when its date is a day of the calendar, its time is empty or a clock
// time and its call holds more than blanks; the first of these that fails
// rejects it, before the call is looked up.
//
// Input: one byte of choices, then the source bytes.
//   bits 0-1  date order
//   bits 2-3  layout: 0 none, 1 "Ver 3.06", 2 and 3 "Other"
//   bit  4    a state table is loaded
//   bits 5-7  all set (7): the next byte b is read too, and the source gets
//             65536 - b filler bytes in front, so that its first b bytes end
//             the reader's first block and the rest starts the second;
//             5: the run writes UTF-8, 6: it folds to ASCII (--charset);
//             any other value: the log's bytes as they are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "AdifCursor.h"
#include "CallSign.h"
#include "CharsetModel.h"
#include "ColumnList.h"
#include "Conversion.h"
#include "DateTimeModel.h"
#include "FuzzCheck.h"
#include "FuzzRunParts.h"
#include "RadioModel.h"
#include "StateTable.h"
#include "SystemFile.h"
#include "TempDir.h"
#include "TextLineReader.h"
#include "TextModel.h"

namespace {

using namespace kestrane;
using namespace kestrane::fuzz;

constexpr char kSupport[] = "help@example.org";
constexpr char kOperator[] = "N0CALL";
constexpr std::size_t kBlockSize = 64 * 1024;

// One folder per process: the source, the output and the problem file are
// rewritten for every input. The state table comes from its own folder.
struct Workspace {
    Workspace() {
        testing::WriteBytes(stateDir.File("States.txt"),
                            "TX=TX\r\nTexas=TX\r\nca=CA\r\nALASKA=AK\nNew York=NY\rK=Kansas\r\n=empty name\r\n"
                            "Ohio=\r\nohio=OH\r\nno separator\r\n"
                            // codes beyond ASCII, in Windows-1252 and in UTF-8, for the charsets
                            "Z\xFCrich=Z\xDC\r\nK\xC3\xB6ln=K\xC3\xB6\r\n");
        states.Load(stateDir.path().string());
        Require(states.StatesLoaded(), "the fixed state table did not load");
    }
    testing::TempDir dir;
    testing::TempDir stateDir;
    StateTable states;
};

// The groups of the 8-byte date column, read again here: year, month, day.
std::optional<std::string> ModelDateColumn(const std::string& column, DateOrder order) {
    if (column.size() != 8) return std::nullopt;
    static constexpr std::size_t kAt[4][3] = {{6, 0, 3}, {6, 3, 0}, {0, 3, 6}, {0, 6, 3}};
    const std::size_t* at = kAt[static_cast<int>(order)];
    const std::string_view text(column);
    return ModelQsoDate(text.substr(at[0], 2), text.substr(at[1], 2), text.substr(at[2], 2));
}

std::string ModelTrimmed(const std::string& text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && blank(text[first])) ++first;
    while (end > first && blank(text[end - 1])) --end;
    return text.substr(first, end - first);
}

bool OnlyBlanks(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

std::size_t ColumnsNeeded(Layout layout, bool withStates) {
    std::size_t needed = layout == Layout::Ver306 ? 19 : layout == Layout::Other ? 21 : 12;
    return withStates && needed < 18 ? 18 : needed;
}

void CheckLineReader(const std::string& path, const std::vector<std::string>& expected) {
    SystemFile source = SystemFile::OpenForReading(path, SystemFile::ReadLock::None);
    TextLineReader reader(source);
    std::size_t index = 0;
    while (!reader.AtEnd()) {
        const SourceLine line = reader.ReadLine();
        Require(index < expected.size(), "the line reader gave more lines than the source holds");
        Require(line.text == expected[index], "the line reader gave a line other than the source holds");
        Require(line.length == line.text.size(), "the line reader gave a length other than its line's");
        ++index;
    }
    Require(index == expected.size(), "the line reader gave fewer lines than the source holds");
    Require(reader.AtEnd(), "the line reader left its end");
}

// Splits every line with one reused list, as a run does, and compares.
std::vector<std::vector<std::string>> CheckSplitter(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> all;
    ColumnList columns;
    for (const std::string& line : lines) {
        std::vector<std::string> expected = ModelColumns(line);
        columns.Split(line);
        Require(columns.size() == expected.size(), "the splitter gave another number of columns");
        for (std::size_t i = 0; i < std::min(expected.size(), ColumnList::kKeptColumns); ++i) {
            Require(columns[i] == expected[i], "the splitter gave another column text");
        }
        all.push_back(std::move(expected));
    }
    return all;
}

struct Expected {
    std::string problems;            // the problem file, line by line
    std::vector<std::string> calls;  // what the resolver is asked, record by record
    std::int32_t records = 0;
};

AdifField NextField(AdifCursor& cursor, std::string_view tag) {
    const AdifField field = cursor.Next();
    Require(field.tag == tag, "a record holds another field than expected here");
    return field;
}

// A field that the run writes as it is: the operator's call, the DXCC number.
void ExpectField(AdifCursor& cursor, std::string_view tag, std::string_view value) {
    Require(NextField(cursor, tag).value == value, "a field holds another value than its column");
}

// A field of text from the log or the state table, in the run's charset.
void ExpectText(AdifCursor& cursor, const ValueModel& model, std::string_view tag, std::string_view cleaned) {
    Require(model.Matches(NextField(cursor, tag).value, cleaned), "a field holds another value than its column");
}

// The call field: the slashed zeros of the call as logged are digits, read
// in the value's own encoding (call holds them so), and then the call is
// written in the run's charset: the charset reads the call with its digits,
// so a call in code page 1252 whose slashed zeros were all that kept it from
// being UTF-8 is read as UTF-8 then.
void ExpectCall(AdifCursor& cursor, const ValueModel& model, const std::string& call) {
    if (model.Charset() == WrittenCharset::AsIs) {
        ExpectField(cursor, "CALL", ModelText(call));
        return;
    }
    Require(model.Matches(NextField(cursor, "CALL").value, ModelText(call)), "the call field holds another call");
}

void CheckRecord(AdifCursor& cursor, const RunChoices& choices, const ValueModel& model,
                 const std::vector<std::string>& columns, const std::string& date, const std::string& timeOn,
                 const StateTable* states) {
    // Every value but the date's is written without the bytes 0-32 around it.
    std::vector<std::string> c;
    for (const std::string& column : columns) c.push_back(ModelTrimmed(column));
    const std::string call = CallWithDigitZeros(c[2], false);
    const DxccLookup found = CallResolver::AnswerFor(call);
    const auto expect = [&cursor, &model](std::string_view tag, std::string_view value) {
        ExpectText(cursor, model, tag, ModelText(value));
    };
    ExpectField(cursor, "station_callsign", kOperator);
    expect("QSO_DATE", date);
    expect("TIME_ON", timeOn);
    ExpectCall(cursor, model, call);
    ExpectField(cursor, "DXCC", found.problem.empty() ? found.number : "");
    expect("RST_RCVD", c[3]);
    expect("RST_SENT", c[4]);
    for (const auto& [tag, value] : ModelRadioFields(c[5], c[6], c[7], c[8])) ExpectText(cursor, model, tag, value);
    expect("NAME", c[9]);
    const auto qslSent = [](const std::string& column) {
        return column == "L" || column == "l" ? std::string("R") : column;
    };
    if (choices.layout == Layout::Other) {
        expect("COMMENT", c[10]);
        expect("NOTES", c[11]);
        expect("TIME_OFF", ModelTimeOff(c[16]));
        expect("QSL_SENT", qslSent(c[17]));
        expect("QSL_RCVD", c[18]);
        expect("COUNTRY", c[20]);
    } else if (choices.layout == Layout::Ver306) {
        expect("QTH", c[10]);
        Require(cursor.Next().tag == "ADDRESS", "the address field is missing");
        expect("NOTES", c[11]);
        expect("QSL_SENT", qslSent(c[14]));
        expect("QSL_RCVD", c[15]);
        expect("CQZ", ModelCqZone(c[16]));
        expect("Country", c[17]);
        expect("PFX", c[18]);
    }
    if (states != nullptr) {
        const long entity = std::strtol(found.number.c_str(), nullptr, 10);
        const auto value = states->ValueFor(c[17]);
        if ((entity == 6 || entity == 110 || entity == 291) && value) expect("State", *value);
    }
    cursor.ExpectRecordEnd();
}

void CheckConversion(Workspace& ws, const RunChoices& choices, const ValueModel& model, bool withStates,
                     const std::vector<std::string>& lines, const std::vector<std::vector<std::string>>& columns) {
    const std::string problemPath = ws.dir.File("KSTR.ERR");
    RemoveFileIfPresent(problemPath);
    CallResolver resolver;
    CountingObserver observer;
    Conversion run(ws.dir.path().string(), resolver, observer, kSupport);
    const StateTable* states = withStates ? &ws.states : nullptr;
    run.SetStateSource(states);
    RunSummary summary;
    try {
        summary = run.Start(choices);
    } catch (const std::exception& error) {
        Fail(std::string("a run over a readable source stopped: ") + error.what());
    }
    Require(summary.kind == SourceKind::CommaSeparated, "a .txt source was not read as comma-separated");
    Require(resolver.closes == 1, "the lookup was not closed exactly once");

    const std::string output = testing::ReadBytes(choices.outputPath);
    AdifCursor cursor(output);
    cursor.ExpectHeader("2.0", kSupport);
    Require(ModelOutputFits(model.Charset(), output, cursor.Position()), "the output breaks the promise of its charset");
    Expected expected;
    const std::size_t needed = ColumnsNeeded(choices.layout, withStates);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string>& c = columns[i];
        const std::optional<std::string> date =
            c.size() >= needed ? ModelDateColumn(c[0], *choices.dateOrder) : std::nullopt;
        const std::optional<std::string> timeOn = date ? ModelTimeOn(c[1]) : std::nullopt;
        if (!timeOn || OnlyBlanks(c[2])) {
            expected.problems += "Bad input record : " + lines[i] + "\r\n";
            continue;
        }
        const std::string call = CallWithDigitZeros(ModelTrimmed(c[2]), false);
        const DxccLookup found = CallResolver::AnswerFor(call);
        if (!found.problem.empty()) expected.problems += found.problem + "\r\n";
        if (found.problem.empty() && ModelOddCall(call)) {
            expected.problems += "Call sign with characters no call sign has: " + call + "\r\n";
        }
        CheckRecord(cursor, choices, model, c, *date, *timeOn, states);
        expected.calls.push_back(call);
        ++expected.records;
    }
    Require(cursor.AtEnd(), "the output holds more than the header and the records");
    Require(resolver.asked == expected.calls, "the resolver was asked about other calls than the records hold");
    Require(summary.recordsWritten == expected.records, "the run reports another number of records");
    Require(observer.records == expected.records, "the progress count ended elsewhere");

    if (expected.problems.empty()) {
        Require(summary.problems == 0 && observer.questions == 0, "a run without problems reported some");
        Require(!testing::FileExists(problemPath), "a run without problems wrote a problem file");
    } else {
        Require(observer.questions == 1, "a run with problems did not ask once about them");
        Require(testing::ReadBytes(problemPath) == expected.problems, "the problem file holds other lines");
        std::int32_t count = 0;
        for (std::size_t at = 0; (at = expected.problems.find("\r\n", at)) != std::string::npos; at += 2) ++count;
        Require(summary.problems == count, "the run reports another number of problems");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static Workspace ws;
    const std::uint8_t flags = data[0];
    std::string source;
    std::size_t skip = 1;
    if ((flags & 0xE0) == 0xE0) {
        if (size < 2) return 0;
        source.assign(kBlockSize - data[1], 'x');
        skip = 2;
    }
    source.append(reinterpret_cast<const char*>(data) + skip, size - skip);

    RunChoices choices;
    choices.sourcePath = ws.dir.File("qso.txt");
    choices.sourceKind = ClassifySource(choices.sourcePath);
    choices.outputPath = ws.dir.File("out.adi");
    choices.operatorCall = kOperator;
    choices.dateOrder = static_cast<DateOrder>(flags & 3);
    const int layout = (flags >> 2) & 3;
    choices.layout = layout == 0 ? Layout::None : layout == 1 ? Layout::Ver306 : Layout::Other;
    const bool withStates = (flags & 0x10) != 0;
    const int charsetBits = flags >> 5;
    const WrittenCharset charset = charsetBits == 5   ? WrittenCharset::Utf8
                                   : charsetBits == 6 ? WrittenCharset::Ascii
                                                      : WrittenCharset::AsIs;
    choices.charset = RunCharset(charset);
    testing::WriteBytes(choices.sourcePath, source);

    const std::vector<std::string> lines = ModelLines(source);
    CheckLineReader(choices.sourcePath, lines);
    const std::vector<std::vector<std::string>> columns = CheckSplitter(lines);
    CheckConversion(ws, choices, ValueModel(charset, false), withStates, lines, columns);
    return 0;
}
