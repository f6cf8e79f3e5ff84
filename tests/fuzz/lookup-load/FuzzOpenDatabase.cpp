// The whole open path as the program runs it: the input becomes a file,
// which is locked, read in the reader process and made into lookup tables.
// Whatever libmdb does with the file, this process must only ever see a
// DatabaseError.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FileLock.h"
#include "FuzzLookupTables.h"
#include "IsolatedTableLoad.h"

namespace {

// A temporary file holding one input, removed afterwards.
class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size) {
        const int fd = ::mkstemp(path_.data());
        if (fd < 0) std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = ::write(fd, data + done, size - done);
            if (written <= 0) std::abort();
            done += static_cast<std::size_t>(written);
        }
        ::close(fd);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { ::unlink(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_ = "/tmp/kestrane-fuzz-XXXXXX";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::lookup;
    const InputFile file(data, size);
    try {
        QueryLookupTables(LoadTablesIsolated(LockFile(file.Path())->Get(), file.Path()).tables);
    } catch (const DatabaseError&) {
        // the expected answer to a damaged file
    }
    return 0;
}
