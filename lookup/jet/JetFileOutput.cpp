#include "JetFileOutput.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kestrane::jet {

namespace {

// Removes the temporary file unless the write succeeded.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

void WriteAll(const std::filesystem::path& path, const std::vector<Page>& pages) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path.string());
    for (const Page& page : pages) {
        out.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
    }
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WritePagesToFile(const std::string& path, const std::vector<Page>& pages) {
    TemporaryFile temporary(std::filesystem::path(path + ".partial"));
    WriteAll(temporary.path(), pages);
    std::error_code error;
    std::filesystem::rename(temporary.path(), path, error);
    if (error) throw std::runtime_error("cannot replace " + path + ": " + error.message());
    temporary.Keep();
}

}  // namespace kestrane::jet
