#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "DialogSeam.h"

namespace kestrane::testing {

// A dialog seam that answers from a script and records what the window
// showed. A dialog without a scripted answer fails the test and answers
// Cancel or No.
class ScriptedDialogs : public ui::DialogSeam {
public:
    // The kinds of box, by their icons.
    enum class Kind {
        PlainMessage = QMessageBox::NoIcon,
        Information = QMessageBox::Information,
        Question = QMessageBox::Question,
        ErrorBox = QMessageBox::Critical,
    };
    struct Message {
        Kind kind;
        QString caption;
        QString text;
        QString detail;  // a question's smaller print
    };
    struct ShownFile {
        QString path;
        QString text;
    };

    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<bool> yesNoAnswers;
    // Runs while a Yes/No question is on screen.
    std::function<void()> whileAsking;
    // Whether the desktop can open a file in a viewer.
    bool desktopHasViewer = true;

    std::vector<ui::FileDialogSettings> openDialogsShown;
    std::vector<ui::FileDialogSettings> saveDialogsShown;
    std::vector<Message> messages;
    std::vector<QString> viewerPaths;  // every file the window asked the desktop to open
    std::vector<ShownFile> shownFiles;  // in the window's own view

    // The open and the save dialog each answer from their own script.
    std::optional<QString> ChooseFile(const ui::FileDialogSettings& dialog) override;
    void ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) override;
    bool AskYesNo(const QString& caption, const QString& text, const QString& detail) override;
    bool OpenInViewer(const QString& path) override;
    void ShowFileText(const QString& path, const QString& text) override;
};

}  // namespace kestrane::testing
