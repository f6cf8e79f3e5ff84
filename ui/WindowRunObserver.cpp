/*
 * Relays a run's progress and closing question to the display and dialogs, and remembers how far
 * the output got until BeginRun clears it for the next run.
 */
#include "WindowRunObserver.h"

#include <QFile>

namespace kestrane::ui {

void WindowRunObserver::BeginRun() {
    outputCreated_ = false;
    recordsWritten_ = 0;
}

void WindowRunObserver::OutputCreated(const std::string&) { outputCreated_ = true; }

void WindowRunObserver::RecordWritten(std::int32_t count) {
    // A running total, stored before the display is touched.
    recordsWritten_ = count;
    progress_.RecordWritten(count);
}

std::optional<std::int32_t> WindowRunObserver::RecordsInOutput() const {
    // An output without records yet gives 0, not nothing.
    if (!outputCreated_) return std::nullopt;
    return recordsWritten_;
}

bool WindowRunObserver::AskToReviewProblems(const std::string& question) {
    // The final count belongs on screen before the question covers the run.
    progress_.ShowNow();
    return dialogs_.AskYesNo(QStringLiteral("Import errors"), QString::fromStdString(question));
}

void WindowRunObserver::OpenProblemFile(const std::string& path) {
    // The path is decoded as a file name, the question above as UTF-8.
    dialogs_.OpenInViewer(QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace kestrane::ui
