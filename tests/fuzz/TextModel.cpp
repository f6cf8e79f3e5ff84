#include "TextModel.h"

namespace kestrane::fuzz {
namespace {

bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<std::string> ModelLines(std::string_view source) {
    std::string_view data = source;
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    data = data.substr(0, data.find('\x1a'));
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\n') {
            // Only a byte after the LF starts another line.
            if (i + 1 < data.size()) lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(c);
        }
    }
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
