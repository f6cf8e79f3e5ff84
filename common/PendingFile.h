#pragma once

#include <string>
#include <string_view>

#include "UniqueDescriptor.h"

namespace kestrane {

// A file on its way to its path. Its bytes go to a fresh temporary file
// beside the path first, which takes the path only once it is whole and on
// the disk, so that a failed write never leaves half a file under the name
// that later runs trust, and two writers never share a file. A path that
// names anything but a regular file is refused. Errors are std::system_error
// (the system's reason in code()), or std::runtime_error when there is no
// such reason; each message names the path.
class PendingFile {
public:
    // Refuses the target and makes the temporary file at once, so that a
    // target that cannot be written fails before any work is done. The file
    // takes the permissions of the file it will replace, if there is one.
    explicit PendingFile(std::string target);
    // Movable, so that it can be returned; never copied nor assigned: the
    // move constructor alone leaves the copy operations and the assignments
    // deleted.
    PendingFile(PendingFile&& other) noexcept;
    // Removes the temporary file unless it has taken the target's place.
    ~PendingFile();

    // Empty once the file has taken the target's place (or moved to
    // another PendingFile).
    const std::string& TemporaryPath() const { return path_; }

    // Appends bytes; a write that the disk takes only some of is offered
    // the rest, so that its reason (a full disk) is the one reported.
    void Write(std::string_view bytes);
    // Makes the bytes durable and puts the file in place of the target;
    // once only, and nothing can be written afterwards.
    void Replace();
    // The same where nothing stands at the target yet. When something came
    // there meanwhile (another program's copy, the user's own file), it is
    // kept, this file is removed, and the answer is false.
    bool PlaceUnlessPresent();

private:
    void RequireOpen() const;
    void MakeDurable();

    std::string target_;
    std::string path_;  // empty when there is no temporary file to remove
    UniqueDescriptor fd_;
};

}  // namespace kestrane
