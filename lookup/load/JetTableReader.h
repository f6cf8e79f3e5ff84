#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kestrane::lookup {

// Reads every user table of a Jet 3 or Jet 4 database whose bytes are held
// in memory, through libmdb, and returns the encoded answer of TableStream.h:
// the tables, or the reason why they could not be read.
//
// libmdb is not safe on damaged files: call this only where a crash or a
// hang does no harm, that is in the table reader process (IsolatedTableLoad)
// or in a fuzzer. An answer that would grow past answerLimit bytes is
// replaced by a failure.
//
// Changes the environment of the calling process: makes libmdb hand out
// text as single bytes (Latin-1) and read Jet 3 text byte for byte, and
// switches off its debug options.
std::string ReadJetTables(std::span<char> fileBytes, std::size_t answerLimit);

// The text of a text cell as the database stores it, decoded as libmdb
// decodes it for ReadJetTables: Jet 3 text byte for byte (singleBytes),
// later versions from UCS-2, plain or "compressed", with "?" for a
// character beyond Latin-1. The text ends at its first NUL.
std::string DecodeJetText(std::string_view stored, bool singleBytes);

}  // namespace kestrane::lookup
