#pragma once

#include "DialogSeam.h"

namespace kestrane::ui {

// The dialogs of the real program: Qt's file dialogs and message boxes,
// each modal to the active window, and QDesktopServices for the viewer.
class QtDialogs : public DialogSeam {
public:
    std::optional<QString> ChooseOpenFile(const FileDialogSettings& dialog) override;
    std::optional<QString> ChooseSaveFile(const FileDialogSettings& dialog) override;
    void Information(const QString& text) override;
    void PlainMessage(const QString& caption, const QString& text) override;
    bool AskYesNo(const QString& caption, const QString& text) override;
    void ErrorBox(const QString& caption, const QString& text) override;
    void OpenInViewer(const QString& path) override;
};

}  // namespace kestrane::ui
