#include "ProblemFileText.h"

#include <string_view>

#include "SourceTextDecoder.h"

namespace kestrane::ui {
namespace {

// The bytes up to the end of their last whole line: a line that was cut
// might end inside a character.
std::string_view WholeLines(std::string_view bytes) {
    const std::size_t lastEnd = bytes.rfind('\n');
    return bytes.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
}

QString DecodedLine(SourceTextDecoder& decoder, std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::u32string& text = decoder.Decode(line);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString ProblemFileText(const QByteArray& firstBytes, std::int64_t fileSize) {
    std::string_view bytes(firstBytes.constData(), static_cast<std::size_t>(firstBytes.size()));
    const bool cut = fileSize > static_cast<std::int64_t>(bytes.size());
    if (cut) bytes = WholeLines(bytes);
    const std::int64_t notShown = fileSize - static_cast<std::int64_t>(bytes.size());

    SourceTextDecoder decoder(SourceEncoding::Utf8WhenValid);
    QString text;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        text += DecodedLine(decoder, bytes.substr(0, end));
        text += QLatin1Char('\n');
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    if (cut) {
        text += QStringLiteral("(%1 more bytes not shown here: open the file in a text editor to read it whole.)\n")
                    .arg(notShown);
    }
    return text;
}

}  // namespace kestrane::ui
