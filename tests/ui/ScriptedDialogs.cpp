#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace kestrane::testing {
namespace {

// An empty script answers Cancel.
std::optional<QString> NextFile(std::deque<std::optional<QString>>& answers, const char* dialog) {
    if (answers.empty()) {
        ADD_FAILURE() << "the window showed " << dialog << " without a scripted answer";
        return std::nullopt;
    }
    const bool confirmed = answers.front().has_value();
    const QString file = answers.front().value_or(QString());
    answers.pop_front();
    return confirmed ? std::optional<QString>(file) : std::nullopt;
}

bool NextYesNo(std::deque<bool>& answers) {
    if (answers.empty()) {
        ADD_FAILURE() << "the window asked a Yes/No question without a scripted answer";
        return false;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

}  // namespace

std::optional<QString> ScriptedDialogs::ChooseFile(const ui::FileDialogSettings& dialog) {
    if (dialog.forSaving) {
        saveDialogsShown.push_back(dialog);
        return NextFile(saveAnswers, "the save dialog");
    }
    openDialogsShown.push_back(dialog);
    return NextFile(openAnswers, "the open dialog");
}

void ScriptedDialogs::ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) {
    messages.push_back({static_cast<Kind>(kind), caption, text, {}});
}

bool ScriptedDialogs::AskYesNo(const QString& caption, const QString& text, const QString& detail) {
    messages.push_back({Kind::Question, caption, text, detail});
    if (whileAsking) whileAsking();
    return NextYesNo(yesNoAnswers);
}

bool ScriptedDialogs::OpenInViewer(const QString& path) {
    viewerPaths.push_back(path);
    return desktopHasViewer;
}

void ScriptedDialogs::ShowFileText(const QString& path, const QString& text) { shownFiles.push_back({path, text}); }

}  // namespace kestrane::testing
