#pragma once

#include <exception>
#include <new>
#include <ostream>
#include <string_view>

#include "ExitCodes.h"

namespace kestrane {
class ConverterCore;
}

namespace kestrane::cli {

// The steps that convert and lookup share before a run, each reporting its
// failure on err, prefixed with the command's name.

// False, with the reason on err (prefixed with command), when standard
// output was closed when the program started: a result meant for it has
// nowhere to go.
bool StandardOutputOpen(bool outputClosed, std::string_view command, std::ostream& err);

// What a command says when memory ran out: the text of std::bad_alloc
// tells a user nothing. Writing it takes no memory.
inline void SayOutOfMemory(std::string_view command, std::ostream& err) {
    err << command << ": not enough memory\n";
}

// Runs step; false, with its error on err (prefixed with command), when it
// throws.
template <typename Step>
bool RanOrReported(Step&& step, std::string_view command, std::ostream& err) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        SayOutOfMemory(command, err);
        return false;
    } catch (const std::exception& error) {
        err << command << ": " << error.what() << '\n';
        return false;
    }
}

// Runs a subcommand, run giving its exit code; memory that ran out where
// the command does not say so itself ends it with kExitError and says so.
template <typename Run>
int RunWithinMemory(Run&& run, std::string_view command, std::ostream& err) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        SayOutOfMemory(command, err);
        return kExitError;
    }
}

// Opens the lookup of core as choosing a log in the window does. False,
// with the reason on err, when the database cannot be opened at all; an
// empty table is said on err only when emptyTableSaid.
bool LookupOpened(ConverterCore& core, std::ostream& err, bool emptyTableSaid);

}  // namespace kestrane::cli
