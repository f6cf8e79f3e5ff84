/*
 * Derives the installed data folder purely from where the running executable lies; a failed link
 * read gives an empty string, which the second function passes on unchanged.
 */
#include "InstalledData.h"

#include <filesystem>
#include <system_error>

namespace kestrane {

namespace fs = std::filesystem;

std::string RunningProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path().string();
}

std::string InstalledDataFolder(const std::string& programFolder) {
    if (programFolder.empty()) return {};
    return (fs::path(programFolder) / KESTRANE_SHARED_DATA_FROM_BINDIR).lexically_normal().string();
}

}  // namespace kestrane
