#include "WholeFileCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "PartialFileRemoval.h"
#include "PendingFile.h"
#include "RegularFileOpening.h"
#include "UniqueDescriptor.h"

namespace kestrane {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

[[noreturn]] void ThrowSystemError(int error) { throw std::system_error(error, std::generic_category()); }

UniqueDescriptor OpenSource(const std::string& source) {
    RegularFileOpening opening = OpenRegularFile(source, O_RDONLY);
    if (opening.failure == RegularFileOpening::Failure::NotRegular) {
        throw std::runtime_error("it is not a regular file");
    }
    if (opening.failure == RegularFileOpening::Failure::Open) ThrowSystemError(opening.error);
    return std::move(opening.file);
}

// The next bytes of fd into block; an empty view at its end.
std::string_view ReadBlock(int fd, std::vector<char>& block) {
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got >= 0) return {block.data(), static_cast<std::size_t>(got)};
        if (errno != EINTR) ThrowSystemError(errno);
    }
}

void Copy(const std::string& source, const std::string& target) {
    const UniqueDescriptor from = OpenSource(source);
    const PartialFileRemoval removal;
    PendingFile copy = removal.CreateArmed(target);
    std::vector<char> block(kBlockSize);
    for (std::string_view bytes = ReadBlock(from.Get(), block); !bytes.empty(); bytes = ReadBlock(from.Get(), block)) {
        copy.Write(bytes);
    }
    copy.PlaceUnlessPresent();
}

}  // namespace

void CopyWholeUnlessPresent(const std::string& source, const std::string& target) {
    try {
        Copy(source, target);
    } catch (const std::system_error& error) {
        // The system's reason alone: the message names both files already.
        throw std::runtime_error("Cannot copy \"" + source + "\" to \"" + target + "\": " + error.code().message());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("Cannot copy \"" + source + "\" to \"" + target + "\": " + error.what());
    }
}

}  // namespace kestrane
