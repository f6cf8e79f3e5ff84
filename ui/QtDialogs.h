#pragma once

#include "DialogSeam.h"

namespace kestrane::ui {

// The dialogs of the real program: Qt's file dialogs and message boxes,
// each modal to the active window, the desktop's viewer for a file and a
// view of the window's own where the desktop has none.
class QtDialogs : public DialogSeam {
public:
    std::optional<QString> ChooseFile(const FileDialogSettings& dialog) override;
    void ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) override;
    bool AskYesNo(const QString& caption, const QString& text, const QString& detail) override;
    bool OpenInViewer(const QString& path) override;
    void ShowFileText(const QString& path, const QString& text) override;
};

}  // namespace kestrane::ui
