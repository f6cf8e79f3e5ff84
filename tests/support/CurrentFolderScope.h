#pragma once

#include <filesystem>

namespace kestrane::testing {

// Makes a folder the process's current folder for as long as it lives, and
// moves back however the test ends, so that later tests start where they
// expect.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::filesystem::path& folder);
    ~CurrentFolderScope();
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::filesystem::path saved_;
};

}  // namespace kestrane::testing
