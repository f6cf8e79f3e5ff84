#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

namespace kestrane::ui {

// How much of a problem file the window's own view shows: a run over a
// large broken log writes far more than anyone reads in a window, and a
// text box of hundreds of megabytes would hold the window up for minutes.
inline constexpr std::int64_t kShownProblemBytes = 16 * 1024 * 1024;

// The text of a problem file, from its first bytes (at most
// kShownProblemBytes) and its size, as the window's own view shows it. Each
// line is decoded on its own, as UTF-8 when it is valid UTF-8 and in
// Windows-1252 otherwise, since its lines quote records of logs of either
// kind; line ends become LF. A file larger than what is shown ends at the
// last whole line shown, with a line that says how much more it holds.
QString ProblemFileText(const QByteArray& firstBytes, std::int64_t fileSize);

}  // namespace kestrane::ui
