#include "TextModel.h"

#include <algorithm>

namespace kestrane::fuzz {
namespace {

bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<std::string> ModelLines(std::string_view source) {
    std::string_view data = source;
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    // The end: the first Ctrl-Z after which every byte is 0-32.
    for (std::size_t z = data.find('\x1a'); z != std::string_view::npos; z = data.find('\x1a', z + 1)) {
        const std::string_view rest = data.substr(z + 1);
        if (std::all_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; })) {
            data = data.substr(0, z);
            break;
        }
    }
    std::vector<std::string> lines(1);
    for (const char c : data) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r' && c != '\x1a') {
            lines.back().push_back(c);
        }
    }
    // Lines of nothing but bytes 0-32 are none.
    std::erase_if(lines, [](const std::string& line) {
        return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
    });
    return lines;
}

std::vector<std::string> ModelColumns(std::string_view line) {
    const std::string_view text = line.substr(0, line.find('\0'));
    const std::size_t n = text.size();
    std::vector<std::string> columns;
    std::size_t i = 0;
    while (i < n && IsBlank(text[i])) ++i;
    while (i < n) {
        std::string column;
        if (text[i] == '"') {
            for (++i; i < n; ++i) {
                if (text[i] != '"') {
                    column.push_back(text[i]);
                } else if (i + 1 < n && text[i + 1] == '"') {
                    column.push_back('"');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            for (; i < n && text[i] != ',' && !IsBlank(text[i]); ++i) column.push_back(text[i]);
        }
        columns.push_back(std::move(column));
        while (i < n && IsBlank(text[i])) ++i;
        if (i < n && text[i] == ',') {
            if (i == n - 1) columns.emplace_back();
            for (++i; i < n && IsBlank(text[i]); ++i) {
            }
        }
    }
    return columns;
}

}  // namespace kestrane::fuzz
