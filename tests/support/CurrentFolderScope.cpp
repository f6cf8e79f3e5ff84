/*
 * Switches the process's current folder for a scope and switches back at its end; nested scopes
 * therefore have to end innermost first.
 */
#include "CurrentFolderScope.h"

#include <system_error>

namespace kestrane::testing {

CurrentFolderScope::CurrentFolderScope(const std::filesystem::path& folder)
    : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolderScope::~CurrentFolderScope() {
    std::error_code ignored;
    // The overload with an error code does not report a failed move by throwing, which would be
    // fatal in a destructor.
    std::filesystem::current_path(saved_, ignored);
}

}  // namespace kestrane::testing
