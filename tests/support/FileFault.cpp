#include "FileFault.h"

#include <cstdlib>
#include <filesystem>

namespace kestrane::testing {
namespace {

// The shim is built without the sanitizers and stands first in the list of
// libraries, which AddressSanitizer would refuse; it works the same behind it.
std::string SanitizerOptions() {
    const char* earlier = std::getenv("ASAN_OPTIONS");
    std::string options = "ASAN_OPTIONS=";
    if (earlier && *earlier) options.append(earlier).append(":");
    return options + "verify_asan_link_order=0";
}

FileFault Fault(const std::string& kind, const std::vector<std::string>& settings) {
    FileFault fault{{"LD_PRELOAD=" KESTRANE_FILE_FAULT_SHIM, SanitizerOptions(), "KESTRANE_FAULT=" + kind}};
    fault.environment.insert(fault.environment.end(), settings.begin(), settings.end());
    return fault;
}

}  // namespace

FileFault ReadErrorAt(const std::string& file, off_t at) {
    return Fault("read-error", {"KESTRANE_FAULT_FILE=" + file, "KESTRANE_FAULT_AT=" + std::to_string(at)});
}

FileFault SignalAfterReading(const std::string& file, off_t at, int signal) {
    return Fault("signal", {"KESTRANE_FAULT_FILE=" + file, "KESTRANE_FAULT_AT=" + std::to_string(at),
                            "KESTRANE_FAULT_SIGNAL=" + std::to_string(signal)});
}

FileFault ReplacedAtItsEnd(const std::string& file, const std::string& replacement) {
    return Fault("replace-at-end", {"KESTRANE_FAULT_FILE=" + file, "KESTRANE_FAULT_PATH=" + replacement});
}

FileFault DiskFullAfter(const std::string& folder, off_t bytes) {
    // The shim knows a file by the name the system gives its descriptor.
    const std::string named = std::filesystem::weakly_canonical(folder).string();
    return Fault("disk-full", {"KESTRANE_FAULT_PATH=" + named, "KESTRANE_FAULT_AT=" + std::to_string(bytes)});
}

std::vector<std::string> WithFileFault(const FileFault& fault, const std::vector<std::string>& command) {
    std::vector<std::string> argv = {"env"};
    argv.insert(argv.end(), fault.environment.begin(), fault.environment.end());
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

}  // namespace kestrane::testing
