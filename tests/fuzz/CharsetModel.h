#pragma once

// The output charsets of the batch command (--charset), read a second time
// from the top-level README alone: each text value is decoded on its own,
// as UTF-8 when it is valid UTF-8 and otherwise in the Windows code page
// 1252 (a .DAT value always in 1252, whose five undefined bytes are U+FFFD),
// and written as UTF-8 or folded to printable ASCII. Nothing of the
// converter is used here: its decoder asks the C library, this model keeps
// its own UTF-8 rules and its own copy of the code page.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::fuzz {

enum class WrittenCharset { AsIs, Utf8, Ascii };

// The code points of bytes when they are well-formed UTF-8 (no overlong
// form, no surrogate, nothing above U+10FFFF, no sequence cut short).
std::optional<std::u32string> ModelUtf8CodePoints(std::string_view bytes);

// The code points of a value as a run reads them: UTF-8 where that is
// allowed and the bytes are valid UTF-8, Windows-1252 otherwise.
std::u32string ModelDecoded(std::string_view bytes, bool windows1252Only);

// The text of a call with each slashed zero (Ø, ø) the digit 0.
std::u32string ModelDigitZeros(std::u32string text);

bool IsPrintableAscii(std::string_view bytes);

// Whether written can be text folded to ASCII: each printable ASCII
// character as itself; a letter of a small table (accented Latin letters,
// ß as "ss") as its base letter; a Greek or Cyrillic letter, or a sign of
// the code page, as "?"; any other character, whose folding would take a
// whole table of Unicode to model, as one or two printable ASCII bytes (a
// combining mark, part of the letter before it, also as none).
bool ModelAsciiFoldingMatches(std::u32string_view text, std::string_view written);

// What a run of one charset writes for a value.
class ValueModel {
public:
    ValueModel(WrittenCharset charset, bool windows1252Only) : charset_(charset), windows1252Only_(windows1252Only) {}

    WrittenCharset Charset() const { return charset_; }
    // The code points of a value's cleaned bytes as this run reads them.
    std::u32string Decoded(std::string_view bytes) const { return ModelDecoded(bytes, windows1252Only_); }
    // Whether written is what the run writes for a value whose bytes, with
    // control bytes made blanks, are cleaned.
    bool Matches(std::string_view written, std::string_view cleaned) const;
    // The same for a value that the run changes after decoding it (a call,
    // whose slashed zeros are digits): text is what it writes, decoded.
    // Not for as-is, which writes bytes, not text.
    bool MatchesText(std::string_view written, std::u32string_view text) const;

private:
    WrittenCharset charset_;
    bool windows1252Only_;
};

// Whether a whole output of the charset keeps its promise: for UTF-8 valid
// UTF-8; for ASCII printable ASCII but for the CR LF that end the header
// lines and each record after its "<EOR>".
bool ModelOutputFits(WrittenCharset charset, std::string_view output, std::size_t headerSize);

}  // namespace kestrane::fuzz
