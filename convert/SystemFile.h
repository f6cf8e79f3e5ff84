#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "UniqueDescriptor.h"

namespace kestrane {

// An open file descriptor that closes itself. Every failure raises a
// ConversionError whose message names the file and the system's reason.
// Writes go straight to the system: nothing is buffered here.
// Moves but never copies, as its descriptor does.
class SystemFile {
public:
    // Which advisory lock a reader takes. Shared lets other readers in and
    // keeps out a program that holds the file exclusively; Exclusive keeps
    // out every other program that honours the lock.
    enum class ReadLock { None, Shared, Exclusive };

    // Opens an existing file or pipe for reading; a device, a folder or a
    // socket is refused. A lock that another program holds makes the open
    // fail with a clear message.
    static SystemFile OpenForReading(const std::string& path, ReadLock lock);
    // The same for a data file, which must be a regular file: a pipe is
    // refused too, without waiting for a writer.
    static SystemFile OpenRegularForReading(const std::string& path, ReadLock lock);
    // Creates the file, or empties an existing one, for reading and writing,
    // with an exclusive lock against other programs that honour the lock.
    // An existing file is opened, not refused: it is emptied once the lock
    // is held. A path that names
    // anything but a regular file is refused with a message saying what it
    // is; so is a symbolic link at its end, which is never written through
    // (links among its folders are followed).
    static SystemFile CreateOrEmptyLocked(const std::string& path);
    // A handle of its own on the process's standard output, named
    // "standard output" in messages; not locked.
    static SystemFile StandardOutput();

    // Reads up to size bytes in one request, so that a pipe hands over what
    // has arrived before the reader waits for more: fewer bytes than asked
    // for do not mean the end of the file, which only 0 does. A regular
    // file that cannot be read at some byte gives every byte before it
    // first; the read that reaches that byte raises the error.
    std::size_t Read(char* buffer, std::size_t size);
    // Goes back to the start of a regular file, for a second reading of the
    // very bytes read before.
    void Rewind();
    // Writes all bytes, normally in one request; a short or failed write
    // raises an error, so a lost record never goes unnoticed.
    void Write(std::string_view bytes);
    // Closes now and reports a failure; the destructor closes silently.
    void Close();
    // Takes the file out of its folder while it is still open and locked,
    // but only when its path still leads to this very file: one that
    // another program has put in its place since is left alone.
    void RemoveIfStillNamed() noexcept;

    const std::string& Path() const { return path_; }

private:
    SystemFile(UniqueDescriptor fd, std::string path);
    bool RetryAfter(int error, short events) const;

    UniqueDescriptor fd_;
    std::string path_;
    // Not a regular file: a read or write may wait on a pipe or a terminal.
    bool mayBlock_ = false;
};

// Everything file holds, read to its end. A file of more than maxBytes
// raises a ConversionError that names it and says tooLarge, the reason:
// what is far too large for its purpose would cost memory without limit.
std::string ReadWholeFile(SystemFile file, std::size_t maxBytes, std::string_view tooLarge);

// True when both paths name one file, however each is spelled (links,
// "./", ".."), also when that file is yet to be created.
bool IsSameFile(const std::string& a, const std::string& b);

// True when standard output is a regular file and path names that file,
// as the shell's "- > path", "- >> path" or "- 1<> path" make it.
bool IsStandardOutput(const std::string& path);

// Removes a regular file or a symbolic link; anything else, and a failure,
// is left alone. A regular file that another program holds locked is
// refused "in use" and left as it is.
void RemoveFileIfPresent(const std::string& path);

}  // namespace kestrane
