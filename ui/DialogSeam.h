#pragma once

#include <optional>

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace kestrane::ui {

// How one of the window's file dialogs is set up, and the file that was
// last confirmed in it.
struct FileDialogSettings {
    QString filterName;         // the one filter entry, as the list shows it
    QStringList filterPatterns; // the name patterns that entry lists
    QString defaultSuffix;      // added to a name typed without an extension
    QString initialFolder;      // empty: the process's current folder
    QString proposedFile;       // full path shown chosen when it opens; empty: none
    bool forSaving = false;     // a save dialog; an open dialog otherwise
    bool confirmOverwrite = false;
    // True: confirming a file makes its folder the process's current folder.
    bool changesCurrentFolder = false;
    QString fileName;           // full path last confirmed; empty before
};

// Every dialog and message box the window shows, and the viewer it starts.
// The window talks only to this interface, so that tests can script the
// answers while the real program shows Qt's dialogs. Texts carry their line
// breaks as CR LF.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;

    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFile(const FileDialogSettings& dialog) = 0;

    // A message with one OK button. Its kind is the box's icon: NoIcon,
    // Information, or Critical for an error that left an event handler.
    virtual void ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) = 0;
    // Yes and No with the question icon; true for Yes. The detail, when not
    // empty, stands below the question in smaller print.
    virtual bool AskYesNo(const QString& caption, const QString& text, const QString& detail) = 0;

    // Opens a file in the desktop's default viewer, without waiting for it;
    // false when the desktop has no way to open it.
    virtual bool OpenInViewer(const QString& path) = 0;
    // Shows a text file in a read-only view of the window's own, with the
    // file's path, until the user closes it.
    virtual void ShowFileText(const QString& path, const QString& text) = 0;
};

}  // namespace kestrane::ui
