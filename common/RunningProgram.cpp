#include "RunningProgram.h"

#include <filesystem>
#include <system_error>

namespace kestrane {

ProgramFolder RunningProgramFolder() {
    constexpr const char* kOwnPath = "/proc/self/exe";
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink(kOwnPath, error);
    if (error) return {{}, std::string(kOwnPath) + ": " + error.message()};
    return {program.parent_path().string(), {}};
}

}  // namespace kestrane
