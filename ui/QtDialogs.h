#pragma once

#include "DialogSeam.h"

namespace kestrane::ui {

// The dialogs of the real program: Qt's file dialogs and message boxes,
// each modal to the active window, and the desktop's viewer for a file.
class QtDialogs : public DialogSeam {
public:
    std::optional<QString> ChooseFile(const FileDialogSettings& dialog) override;
    void ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) override;
    bool AskYesNo(const QString& caption, const QString& text) override;
    void OpenInViewer(const QString& path) override;
};

}  // namespace kestrane::ui
