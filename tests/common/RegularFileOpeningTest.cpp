/*
 * Checks how OpenRegularFile sorts paths into opened files and refusals, how locks on its
 * descriptors exclude each other, and how UniqueDescriptor passes ownership on. The tests work on
 * real files, a directory and a FIFO in a temporary folder, and ask the kernel about descriptor
 * flags and state instead of relying on the wrappers alone.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RegularFileOpening.h"
#include "TempDir.h"
#include "UniqueDescriptor.h"

namespace kestrane {
namespace {

using Failure = RegularFileOpening::Failure;
using testing::TempDir;

// F_GETFD fails on a closed number. The answer is about the number, so it holds only while nothing
// else has been opened under it in the meantime.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

TEST(RegularFileOpening, AFileComesBackOpenAndBlocking) {
    const TempDir dir;
    const std::string path = dir.Write("data.txt", "bytes");
    const RegularFileOpening opening = OpenRegularFile(path, O_RDONLY);
    ASSERT_EQ(opening.failure, Failure::None);
    EXPECT_TRUE(S_ISREG(opening.info.st_mode));
    // Status flags such as O_NONBLOCK come from F_GETFL, but close-on-exec is a descriptor flag
    // and needs F_GETFD.
    const int flags = ::fcntl(opening.file.Get(), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(opening.file.Get(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST(RegularFileOpening, WhatIsNoRegularFileIsToldApart) {
    const TempDir dir;
    // A pipe without a writer: the open must not wait for one.
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        Failure failure;
        int error;
    };
    // Only the missing path carries an errno value; the directory and the FIFO are turned down for
    // their type, with error 0.
    const std::vector<Case> cases = {
        {dir.File("missing"), Failure::Open, ENOENT},
        {dir.path().string(), Failure::NotRegular, 0},
        {pipe, Failure::NotRegular, 0},
    };
    for (const Case& c : cases) {
        const RegularFileOpening opening = OpenRegularFile(c.path, O_RDONLY);
        EXPECT_EQ(opening.failure, c.failure) << c.path;
        EXPECT_EQ(opening.error, c.error) << c.path;
        EXPECT_EQ(opening.file.Get(), -1) << c.path;  // nothing is left open
    }
    // The file information is filled in on a refusal too, so a caller can tell what the path was.
    EXPECT_TRUE(S_ISFIFO(OpenRegularFile(pipe, O_RDONLY).info.st_mode));
}

TEST(RegularFileOpening, LocksExcludeEachOtherWithoutWaiting) {
    const TempDir dir;
    const std::string path = dir.Write("data.txt", "bytes");
    const RegularFileOpening first = OpenRegularFile(path, O_RDONLY);
    // Two opens of one file count as two lock holders, even inside one process; the refused
    // exclusive lock below depends on it.
    const RegularFileOpening second = OpenRegularFile(path, O_RDONLY);
    ASSERT_EQ(first.failure, Failure::None);
    ASSERT_EQ(second.failure, Failure::None);
    EXPECT_EQ(LockWithoutWaiting(first.file.Get(), FileLockMode::Shared), 0);
    EXPECT_EQ(LockWithoutWaiting(second.file.Get(), FileLockMode::Shared), 0);
    // The second holder cannot move up to exclusive while the first still shares the lock. The
    // errno value comes back as the result.
    EXPECT_EQ(LockWithoutWaiting(second.file.Get(), FileLockMode::Exclusive), EWOULDBLOCK);
    EXPECT_EQ(LockWithoutWaiting(-1, FileLockMode::Shared), EBADF);
}

TEST(UniqueDescriptor, ClosesWhatItOwnsAndHandsItOn) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        UniqueDescriptor owner(fd);
        UniqueDescriptor moved(std::move(owner));
        // The moved-from owner must hold -1, or both destructors would close the same number.
        EXPECT_EQ(owner.Get(), -1);
        EXPECT_EQ(moved.Get(), fd);
    }
    EXPECT_FALSE(IsOpen(fd));

    fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        UniqueDescriptor owner(fd);
        EXPECT_EQ(owner.Release(), fd);
    }
    // After Release the destructor leaves the descriptor alone, so the test has to close it.
    EXPECT_TRUE(IsOpen(fd));
    ::close(fd);
}

}  // namespace
}  // namespace kestrane
