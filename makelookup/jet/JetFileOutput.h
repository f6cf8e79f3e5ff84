#pragma once

#include <string>
#include <string_view>

#include "UniqueDescriptor.h"

namespace kestrane::jet {

// A database on its way to its path. The pages go to a fresh temporary file
// beside it first, which then replaces the path, so a failed write never
// leaves a half-written database where a good one was, and two writers never
// share a file. A path that names anything but a regular file is refused.
// Errors are std::runtime_error, whose message names the path.
class PendingDatabaseFile {
public:
    // Refuses the target and makes the temporary file at once, so that a
    // target that cannot be written fails before any work is done. The file
    // takes the permissions of the database it will replace, if there is one.
    explicit PendingDatabaseFile(std::string target);
    PendingDatabaseFile(PendingDatabaseFile&& other) noexcept;
    PendingDatabaseFile& operator=(PendingDatabaseFile&&) = delete;
    PendingDatabaseFile(const PendingDatabaseFile&) = delete;
    PendingDatabaseFile& operator=(const PendingDatabaseFile&) = delete;
    // Removes the temporary file unless it has replaced the target.
    ~PendingDatabaseFile();

    const std::string& TemporaryPath() const { return path_; }
    // Writes the database's bytes, makes them durable and puts the file in
    // place of the target; once only.
    void Replace(std::string_view bytes);

private:
    void Write(std::string_view bytes);

    std::string target_;
    std::string path_;
    UniqueDescriptor fd_;
    bool kept_ = false;
};

}  // namespace kestrane::jet
