#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "TableData.h"

namespace kestrane::lookup {

// Bounds on the table reader process.
struct ReaderLimits {
    std::chrono::milliseconds wallTime{20000};
    unsigned cpuSeconds = 15;
    std::size_t answerBytes = std::size_t{512} << 20;
    // Address space of the reader beyond twice the file size, or the
    // program's own limit when that is lower; not applied in sanitizer
    // builds, whose shadow memory needs far more.
    std::size_t spareAddressSpace = std::size_t{1} << 30;
};

// Reads the user tables of the Jet database open at fileDescriptor in a
// short-lived reader process, the program kestrane-table-reader started
// afresh (TableReaderMain.cpp): libmdb runs there, so that a crash, a hang
// or runaway memory on a damaged file ends only that process. The reader
// sends its answer through a pipe; every byte of it is checked here. The
// reader is looked for only at its place relative to the running program
// (../libexec/kestrane2adif/ from the program's folder, installed or in the
// build folder), and it ends when the program ends.
//
// The tables as they came from the reader; their cells view its answer,
// which is held here so that it stays where it is when this is moved (a
// short string moved would take its bytes along).
struct LoadedTables {
    std::unique_ptr<const std::string> answer;
    std::vector<TableData> tables;
};

// Throws DatabaseError naming displayPath when the file cannot be read or
// is damaged, and std::bad_alloc when memory ran out, in this process or in
// the reader before the file had the memory that a lookup database may
// take.
LoadedTables LoadTablesIsolated(int fileDescriptor, const std::string& displayPath,
                                          const ReaderLimits& limits = {});

}  // namespace kestrane::lookup
