#include "WindowRunObserver.h"

#include <QFile>

namespace kestrane::ui {

bool WindowRunObserver::AskToReviewProblems(const std::string& question) {
    // The final count belongs on screen before the question covers the run.
    progress_.ShowNow();
    return dialogs_.AskYesNo(QStringLiteral("Import errors"), QString::fromStdString(question));
}

void WindowRunObserver::OpenProblemFile(const std::string& path) {
    dialogs_.OpenInViewer(QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace kestrane::ui
