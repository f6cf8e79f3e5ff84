/*
 * Splits a finished file into records held in memory and times writing them again with plain
 * system calls, so the timing covers no reading.
 */
#include "WriteFloor.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestrane::bench {

std::vector<std::string> SplitRecords(const std::string& adifPath) {
    std::ifstream in(adifPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + adifPath);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> records;
    std::size_t start = 0;
    // The search resumes after each CR LF, so "a\r\nbc\r\n" gives records of 3 and 4 bytes. Text
    // after the last CR LF is not returned.
    for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
        records.push_back(all.substr(start, end + 2 - start));
    }
    return records;
}

double WriteFloorSeconds(const std::string& path, const std::vector<std::string>& records) {
    // The clock starts before open and is read after close, so both count towards the floor.
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    for (const std::string& record : records) {
        if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
            ::close(fd);
            throw std::runtime_error("short write to " + path);
        }
    }
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace kestrane::bench
