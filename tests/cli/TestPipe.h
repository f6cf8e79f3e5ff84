#pragma once

#include <string>

namespace kestrane::cli {

// The bytes written into a pipe (or FIFO) that no one has read yet; fd is
// either of its ends.
int UnreadBytes(int fd);

// A pipe between the test and a child it starts. The read end stays with
// the test (close-on-exec); the write end is inherited by every child, and
// WriteEndPath names it for one to open as its standard output in a way of
// its own (not blocking, for example). Since the child holds the write end
// from the start, the test's reads end only when the child has ended.
class TestPipe {
public:
    TestPipe();
    ~TestPipe();
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    int ReadEnd() const { return read_; }
    int WriteEnd() const { return write_; }
    std::string WriteEndPath() const;
    // Bytes written that no one has read yet.
    int Unread() const;
    void CloseReadEnd();
    void CloseWriteEnd();

private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace kestrane::cli
