// The table reader decodes text cells itself instead of through libmdb's
// character set conversion. Every stored form is decoded here both ways, on
// a real libmdb handle set up as the reader sets it up, and the two must
// agree byte for byte.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <mdbtools.h>

#include "JetTableReader.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::lookup {
namespace {

using testing::TempDir;
using testing::WriteSomeLookup;
using namespace std::string_literals;

using MdbHandlePtr = std::unique_ptr<MdbHandle, decltype(&mdb_close)>;

// A handle on a database written by the Jet writer (Jet 4), converting text
// to Latin-1 as the table reader asks libmdb to; as Jet 3 when asked.
MdbHandlePtr OpenWithReadersCharsets(const std::string& path, bool asJet3) {
    setenv("MDBICONV", "ISO-8859-1", 1);
    setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    MdbHandlePtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS), mdb_close);
    if (mdb && asJet3) {
        mdb_iconv_close(mdb.get());
        mdb->f->jet_version = MDB_VER_JET3;
        mdb_iconv_init(mdb.get());
    }
    return mdb;
}

std::string ThroughLibmdb(MdbHandle* mdb, const std::string& stored) {
    std::vector<char> text(MDB_BIND_SIZE, '\0');
    const int length = mdb_unicode2ascii(mdb, stored.data(), stored.size(), text.data(), text.size());
    // libmdb's bound reads take the result as a C string.
    const std::string converted(text.data(), static_cast<std::size_t>(length));
    return converted.substr(0, converted.find('\0'));
}

struct StoredText {
    const char* what;
    std::string stored;
};

TEST(JetText, DecodesEveryStoredFormAsLibmdbDoes) {
    const TempDir dir;
    const MdbHandlePtr jet4 = OpenWithReadersCharsets(WriteSomeLookup(dir), false);
    ASSERT_TRUE(jet4);
    const std::vector<StoredText> cases = {
        {"empty", ""},
        {"UCS-2 letters and digits", "K\0" "1\0" "A\0"s},
        {"UCS-2 Latin-1 letters", "\xE9\0" "\xFC\0" "\xFF\0"s},
        {"UCS-2 beyond Latin-1", "A\0" "\x00\x01" "\xAC\x20" "B\0"s},
        {"UCS-2 surrogate pair", "\x3D\xD8\x00\xDE" "C\0"s},
        {"UCS-2 byte order mark", "\xFF\xFE" "D\0"s},
        {"UCS-2 Latin-1 y-umlaut and thorn, not a marker", "\xFF\0" "\xFE\0" "E\0"s},
        {"UCS-2 NUL ends the text", "F\0" "\0\0" "G\0"s},
        {"compressed", "\xFF\xFE" "DL1ABC"s},
        {"compressed, empty", "\xFF\xFE"s},
        {"compressed Latin-1", "\xFF\xFE" "Jos\xE9"s},
        {"compressed, then pairs, then compressed", "\xFF\xFE" "A\0" "\xAC\x20" "\xE9\0" "\0" "B"s},
        {"compressed, a switch right after a switch", "\xFF\xFE" "A\0\0" "B"s},
        {"compressed, ends in pair mode", "\xFF\xFE" "A\0" "C\0"s},
        {"UCS-2 cut inside a character", "A\0B"s},
        {"compressed, cut inside a character", "\xFF\xFE" "A\0" "C\0D"s},
    };
    for (const StoredText& text : cases) {
        EXPECT_EQ(DecodeJetText(text.stored, false), ThroughLibmdb(jet4.get(), text.stored)) << text.what;
    }
    const MdbHandlePtr jet3 = OpenWithReadersCharsets(WriteSomeLookup(dir, "jet3.mdb"), true);
    ASSERT_TRUE(jet3);
    for (const std::string& stored : {""s, "DL1ABC"s, "Jos\xE9 \xFF\xFE"s, "AB\0CD"s}) {
        EXPECT_EQ(DecodeJetText(stored, true), ThroughLibmdb(jet3.get(), stored)) << stored;
    }
}

}  // namespace
}  // namespace kestrane::lookup
