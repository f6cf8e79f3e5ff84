// "--charset" run end to end on a Windows-1252 and a UTF-8 .TXT log and a
// .DAT log: the output bytes under each charset, every field length the
// count of the bytes that follow it, and the problem file as the source
// holds it.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A call sign of one's own with a letter beyond ASCII: it is written as typed.
const std::string kOperator = "\xD8Z9ZZ";

// The values index both kCharsetNames and Field::values, so all three must keep the same order.
enum Charset { kAsIs, kUtf8, kAscii };
const char* const kCharsetNames[] = {"as-is", "utf-8", "ascii"};

// One field of an expected record, its value under each charset.
struct Field {
    std::string tag;
    // In Charset order: the bytes as the log holds them, then UTF-8, then ASCII.
    std::string values[3];
};

// For a value that no charset changes: plain ASCII, or kOperator, whose byte D8 is expected
// unchanged even under utf-8 and ascii.
Field Same(const std::string& tag, const std::string& value) { return {tag, {value, value, value}}; }

using Record = std::vector<Field>;

// Builds the expected bytes after the header. The length comes from value.size(), so it counts
// bytes, not characters: Jürgen gives NAME:6 as-is and NAME:7 in UTF-8.
std::string Written(const std::vector<Record>& records, Charset charset) {
    std::string text;
    for (const Record& record : records) {
        for (const Field& field : record) {
            const std::string& value = field.values[charset];
            text += "<" + field.tag + ":" + std::to_string(value.size()) + ">" + value;
        }
        text += "<EOR>\r\n";
    }
    return text;
}

// The fields of a "Ver 3.06" contact on 15 June 1999 up to the name.
Record TextContact(const std::string& time, const Field& call, const std::string& dxcc) {
    // Only the call comes in as a Field, since it is the one value here that can differ by
    // charset. An empty dxcc stands for a call without a country and still gives a DXCC field, of
    // length 0.
    return {Same("station_callsign", kOperator), Same("QSO_DATE", "19990615"), Same("TIME_ON", time), call,
            Same("DXCC", dxcc), Same("RST_RCVD", "599"), Same("RST_SENT", "579"), Same("BAND", "20M"),
            Same("FREQ", "14.025"), Same("MODE", "CW"), Same("TX_PWR", "100")};
}

Record Joined(Record record, const Record& more) {
    record.insert(record.end(), more.begin(), more.end());
    return record;
}

// Some literals are broken after an escape because a hex escape takes in every hex digit that
// follows: DF directly before the e of Straße would be read as one number too large for a char. In
// Windows-1252 the byte 80 is the euro sign, and 81 has no character. The third line has a
// one-digit month and is the bad record.
const std::string kCp1252Log =
    "06/15/99,1432,DL1ABC,599,579,20M,14.025,CW,100,J\xFCrgen,K\xF6ln,,Stra\xDF" "e,12,N,N,14,Germany,DL\r\n"
    "06/15/99,1440,KH6BB,599,579,20M,14.025,CW,100,\"Ren\xE9" "e \x80" "5\",Hilo,\x81,,,N,N,31,Hawaii,KH6\r\n"
    "6/15/99,1445,DL2XYZ,599,579,20M,14.025,CW,100,Fran\xE7ois\r\n"
    "06/15/99,1450,\xD6" "E1ABC,599,579,20M,14.025,CW,100,Zo\xEB,Wien,,,,N,N,15,Austria,OE\r\n";

// A bad line is quoted whole, a call without a country by the call alone. Both keep their
// Windows-1252 bytes, and the same text is expected after each of the three charset runs.
const std::string kCp1252Problems =
    "Bad input record : 6/15/99,1445,DL2XYZ,599,579,20M,14.025,CW,100,Fran\xE7ois\r\n"
    "Could not find country for \xD6" "E1ABC\r\n";

// Three records for four lines, as the bad one is not written. Under ascii ü becomes u and ß
// becomes ss, so the address grows from 9 bytes to 10, while the euro sign and the byte 81 become
// question marks. Under utf-8 the byte 81 becomes U+FFFD. Street and house number are joined by a
// space, but two empty parts give an empty address.
const std::vector<Record> kCp1252Records = {
    Joined(TextContact("1432", Same("CALL", "DL1ABC"), "230"),
           {{"NAME", {"J\xFCrgen", "J\xC3\xBCrgen", "Jurgen"}},
            {"QTH", {"K\xF6ln", "K\xC3\xB6ln", "Koln"}},
            {"ADDRESS", {"Stra\xDF" "e 12", "Stra\xC3\x9F" "e 12", "Strasse 12"}},
            Same("NOTES", ""), Same("QSL_SENT", "N"), Same("QSL_RCVD", "N"), Same("CQZ", "14"),
            Same("Country", "Germany"), Same("PFX", "DL")}),
    Joined(TextContact("1440", Same("CALL", "KH6BB"), "110"),
           {{"NAME", {"Ren\xE9" "e \x80" "5", "Ren\xC3\xA9" "e \xE2\x82\xAC" "5", "Renee ?5"}},
            Same("QTH", "Hilo"), Same("ADDRESS", ""), {"NOTES", {"\x81", "\xEF\xBF\xBD", "?"}},
            Same("QSL_SENT", "N"), Same("QSL_RCVD", "N"), Same("CQZ", "31"), Same("Country", "Hawaii"),
            Same("PFX", "KH6"), {"State", {"Hawai\xCA\xBBi", "Hawai\xCA\xBBi", "Hawai?i"}}}),
    // The call is looked up as the log holds it, and so finds no country.
    Joined(TextContact("1450", {"CALL", {"\xD6" "E1ABC", "\xC3\x96" "E1ABC", "OE1ABC"}}, ""),
           {{"NAME", {"Zo\xEB", "Zo\xC3\xAB", "Zoe"}},
            Same("QTH", "Wien"), Same("ADDRESS", ""), Same("NOTES", ""), Same("QSL_SENT", "N"),
            Same("QSL_RCVD", "N"), Same("CQZ", "15"), Same("Country", "Austria"), Same("PFX", "OE")}),
};

// A name and a notes value in UTF-8, one decomposed, next to a town in
// Windows-1252 in the same line: each value is read on its own.
const std::string kUtf8Log =
    "\xEF\xBB\xBF"
    "06/15/99,1432,DL1ABC,599,579,20M,14.025,CW,100,J\xC3\xBCrgen,K\xC3\xB6ln,,Stra\xC3\x9F" "e,12,N,N,14,"
    "Germany,DL\r\n"
    "06/15/99,1440,KH6BB,599,579,20M,14.025,CW,100,\xC5\x81\xC3\xB3" "d\xC5\xBA,Hilo,,,,N,N,31,Hawaii,KH6\r\n"
    "06/15/99,1450,DL2XYZ,599,579,20M,14.025,CW,100,Ren\xC3\xA9" "e,M\xFCnchen,Jose\xCC\x81,,,N,N,14,Germany,DL\r\n";

// Values that are valid UTF-8 come out the same under as-is and utf-8. München is the exception:
// its single byte FC is not valid UTF-8, so it is read as Windows-1252 and becomes C3 BC. Under
// ascii Łódź becomes Lodz, and the combining accent after Jose is dropped. The byte order mark at
// the start of the log must neither spoil the first date nor reach the output.
const std::vector<Record> kUtf8Records = {
    Joined(TextContact("1432", Same("CALL", "DL1ABC"), "230"),
           {{"NAME", {"J\xC3\xBCrgen", "J\xC3\xBCrgen", "Jurgen"}},
            {"QTH", {"K\xC3\xB6ln", "K\xC3\xB6ln", "Koln"}},
            {"ADDRESS", {"Stra\xC3\x9F" "e 12", "Stra\xC3\x9F" "e 12", "Strasse 12"}},
            Same("NOTES", ""), Same("QSL_SENT", "N"), Same("QSL_RCVD", "N"), Same("CQZ", "14"),
            Same("Country", "Germany"), Same("PFX", "DL")}),
    Joined(TextContact("1440", Same("CALL", "KH6BB"), "110"),
           {{"NAME", {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "Lodz"}},
            Same("QTH", "Hilo"), Same("ADDRESS", ""), Same("NOTES", ""), Same("QSL_SENT", "N"),
            Same("QSL_RCVD", "N"), Same("CQZ", "31"), Same("Country", "Hawaii"), Same("PFX", "KH6"),
            {"State", {"Hawai\xCA\xBBi", "Hawai\xCA\xBBi", "Hawai?i"}}}),
    Joined(TextContact("1450", Same("CALL", "DL2XYZ"), "230"),
           {{"NAME", {"Ren\xC3\xA9" "e", "Ren\xC3\xA9" "e", "Renee"}},
            {"QTH", {"M\xFCnchen", "M\xC3\xBCnchen", "Munchen"}},
            Same("ADDRESS", ""), {"NOTES", {"Jose\xCC\x81", "Jose\xCC\x81", "Jose"}}, Same("QSL_SENT", "N"),
            Same("QSL_RCVD", "N"), Same("CQZ", "14"), Same("Country", "Germany"), Same("PFX", "DL")}),
};

// A .DAT record of a contact on 15 June 1999 at 14:32; name and comment
// end at a NUL byte.
std::string FixedRecord(const std::string& call, const std::string& name, const std::string& comment) {
    // Fields that are not set stay blank and are expected as empty values. Each replace puts in as
    // many bytes as it takes out, so the record stays 256 bytes long and the later offsets hold.
    // The name may have at most 14 bytes: with its NUL it then ends just before the comment at 67.
    std::string record(256, ' ');
    record.replace(0, 12, "990615 1432 ");
    record.replace(12, call.size(), call);
    record.replace(52, name.size() + 1, name + '\0');
    record.replace(67, comment.size() + 1, comment + '\0');
    return record;
}

// Its bytes are always Windows-1252, even where they would be UTF-8.
const std::string kFixedLog = std::string(261, '\0') + FixedRecord("DL1ABC", "M\xFCller", "J\xE9r\xF4me \xC3\xBC");

// The last two bytes of the comment, C3 BC, would be ü in UTF-8 but are read as the two characters
// Ã and ¼. That gives C3 83 C2 BC under utf-8 and A? under ascii. The tags of date, time and call
// are in lower case here, unlike those of TextContact.
const std::vector<Record> kFixedRecords = {{
    Same("station_callsign", kOperator), Same("qso_date", "19990615"), Same("time_on", "1432"),
    Same("call", "DL1ABC"), Same("DXCC", "230"), Same("RST_RCVD", ""), Same("RST_SENT", ""), Same("BAND", ""),
    Same("FREQ", ""), Same("MODE", ""), Same("TX_PWR", ""), {"NAME", {"M\xFCller", "M\xC3\xBCller", "Muller"}},
    {"COMMENT", {"J\xE9r\xF4me \xC3\xBC", "J\xC3\xA9r\xC3\xB4me \xC3\x83\xC2\xBC", "Jerome A?"}},
    Same("QSL_SENT", ""), Same("QSL_RCVD", ""),
}};

struct LogCase {
    const char* name;
    std::string source;
    const std::string* bytes;
    const std::vector<Record>* records;
    std::string problems;
    std::string adifVersion;
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

// The problem text is copied into the table during static initialisation, so kCp1252Problems must
// stay defined above it. Logs and records are held by address.
const LogCase kLogCases[] = {
    {"Windows1252Text", "qso.txt", &kCp1252Log, &kCp1252Records, kCp1252Problems, "2.0"},
    {"Utf8Text", "qso.txt", &kUtf8Log, &kUtf8Records, "", "2.0"},
    {"FixedRecord", "qso.dat", &kFixedLog, &kFixedRecords, "", "1.0"},
};

class CharsetRun : public ::testing::TestWithParam<LogCase> {
protected:
    CharsetRun() {
        // The first table leads from a prefix to a country key, the second from that key to its
        // number and name. OE is listed on purpose: were the call ÖE1ABC looked up in its ASCII
        // form OE1ABC, it would find 206, and the expected empty DXCC would fail.
        testing::WriteLookupDatabase(dir.File("lookup.mdb"),
                                     {{"DL", "DL"}, {"KH6", "KH6"}, {"OE", "OE"}},
                                     {{"DL", 230, "Germany"}, {"KH6", 110, "Hawaii"}, {"OE", 206, "Austria"}});
        // The state is UTF-8 even when the log is Windows-1252, so the tests also show how text
        // from the table is treated: its bytes stay under as-is and utf-8, and ascii gives
        // Hawai?i.
        WriteBytes(dir.File("States.txt"), "Hawaii=Hawai\xCA\xBBi\r\nTexas=TX\r\n");
    }

    // An empty charsetOptions runs the command without --charset. The options go in before the two
    // file names.
    CommandResult Convert(const std::vector<std::string>& charsetOptions) const {
        std::vector<std::string> arguments = {"convert", "--operator", kOperator, "--date-order", "MMDDYY",
                                              "--layout", "ver306", "--data-dir", dir.path().string()};
        arguments.insert(arguments.end(), charsetOptions.begin(), charsetOptions.end());
        arguments.insert(arguments.end(), {dir.File(GetParam().source), dir.File("out.adi")});
        return RunCli(arguments, dir);
    }

    TempDir dir;
};

// Walks the fields after the header: every declared length must end the
// value exactly where the next tag begins.
void ExpectLengthsEndEveryValue(const std::string& adif) {
    // The search starts behind the header, whose own ADIF_VER tag is not to be checked. The line
    // break after it is passed over by the find for the next tag.
    std::size_t at = adif.find("<EOH>") + 5;
    while ((at = adif.find('<', at)) != std::string::npos) {
        const std::size_t close = adif.find('>', at);
        const std::string tag = adif.substr(at + 1, close - at - 1);
        if (tag == "EOR") {
            // A failed ASSERT leaves only this function, so the calling test still goes on to its
            // next check.
            ASSERT_EQ(adif.substr(close + 1, 2), "\r\n");
            at = close + 3;
            continue;
        }
        // The value begins at close + 1 and has the declared number of bytes. Were Jürgen in UTF-8
        // declared with 6, its count of characters, next would land on the final n instead of a
        // tag.
        const std::size_t next = close + 1 + std::stoul(tag.substr(tag.find(':') + 1));
        ASSERT_EQ(adif[next], '<') << tag;
        at = next;
    }
}

TEST_P(CharsetRun, WritesEachCharsetByteForByte) {
    const LogCase& log = GetParam();
    const std::string header = "ADIF conversion by Varnhold <ADIF_VER:3>" + log.adifVersion +
                               "\r\nFor support: " KESTRANE_SUPPORT_ADDRESS "<EOH>\r\n";
    WriteBytes(dir.File(log.source), *log.bytes);
    for (const Charset charset : {kAsIs, kUtf8, kAscii}) {
        SCOPED_TRACE(kCharsetNames[charset]);
        // The problem file of the previous charset's run is removed, so that what is read below
        // comes from this run.
        std::remove(dir.File("KSTR.ERR").c_str());
        const CommandResult result = Convert({"--charset", kCharsetNames[charset]});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string output = ReadBytes(dir.File("out.adi"));
        EXPECT_EQ(output, header + Written(*log.records, charset));
        ExpectLengthsEndEveryValue(output);
        // A missing problem file counts as an empty one, which is what the two logs without
        // problems expect.
        EXPECT_EQ(FileExists(dir.File("KSTR.ERR")) ? ReadBytes(dir.File("KSTR.ERR")) : "", log.problems);
    }
}

// Without the option the log's bytes are written, as before it existed.
TEST_P(CharsetRun, TheDefaultIsTheLogsOwnBytes) {
    WriteBytes(dir.File(GetParam().source), *GetParam().bytes);
    ASSERT_EQ(Convert({}).exitCode, 0);
    const std::string byDefault = ReadBytes(dir.File("out.adi"));
    // The name is given in capitals, so the exit code also shows that its case does not matter.
    ASSERT_EQ(Convert({"--charset", "AS-IS"}).exitCode, 0);
    EXPECT_EQ(byDefault, ReadBytes(dir.File("out.adi")));
}

INSTANTIATE_TEST_SUITE_P(Logs, CharsetRun, ::testing::ValuesIn(kLogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharsetOption, AnUnknownCharsetIsAUsageError) {
    TempDir dir;
    // As many bytes as stand before the record in kFixedLog, so this is a log without records.
    // File kind and operator are in order, which leaves the charset as the reason for the refusal.
    WriteBytes(dir.File("qso.dat"), std::string(261, '\0'));
    std::vector<std::string> arguments = Words("convert --operator N0CALL --charset latin1");
    arguments.insert(arguments.end(), {dir.File("qso.dat"), dir.File("out.adi")});
    const CommandResult result = RunCli(arguments, dir);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(FileExists(dir.File("out.adi")));
}

}  // namespace
}  // namespace kestrane::cli
