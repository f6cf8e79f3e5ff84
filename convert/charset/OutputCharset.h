#pragma once

namespace kestrane {

// How the text values of a run reach the output.
enum class OutputCharset {
    // The source's bytes, unchanged: what the window has always written.
    AsIs,
    // Each value decoded on its own (UTF-8 when it is UTF-8, otherwise the
    // Windows code page the logging program wrote) and written as UTF-8.
    Utf8,
    // The same decoding, then every letter folded to plain ASCII, as the
    // ADIF text form asks and every reader reads.
    Ascii,
};

}  // namespace kestrane
