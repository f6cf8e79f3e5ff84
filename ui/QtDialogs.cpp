#include "QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

#include "FileTextDialog.h"

namespace kestrane::ui {
namespace {

// The chosen file's full path, or nothing when the user cancelled.
std::optional<QString> RunFileDialog(const FileDialogSettings& settings) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(settings.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog insists on an existing file: a missing source is
    // reported when the run tries to open it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(settings.filterName + " (" + settings.filterPatterns.join(' ') + ")");
    // The list shows the entry's name alone, without its patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    dialog.setDefaultSuffix(settings.defaultSuffix);
    dialog.setDirectory(settings.initialFolder.isEmpty() ? QDir::currentPath() : settings.initialFolder);
    if (!settings.proposedFile.isEmpty()) dialog.selectFile(settings.proposedFile);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // The next dialog without an initial folder of its own starts where
    // this one ended.
    if (settings.changesCurrentFolder) QDir::setCurrent(chosen.absolutePath());
    return chosen.absoluteFilePath();
}

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption, QString text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    const QString& detail = {}) {
    // Message texts keep CR LF as their line break; Qt's labels want LF alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The box's smaller print reads markup whatever its text format: a file
    // name may hold "<" and "&", so the detail goes in as escaped rich text.
    if (!detail.isEmpty()) box.setInformativeText(Qt::convertFromPlainText(detail));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

std::optional<QString> QtDialogs::ChooseFile(const FileDialogSettings& dialog) { return RunFileDialog(dialog); }

void QtDialogs::ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) {
    ShowBox(kind, caption, text);
}

bool QtDialogs::AskYesNo(const QString& caption, const QString& text, const QString& detail) {
    return ShowBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, detail) ==
           QMessageBox::Yes;
}

// False when the desktop names no program for the file (no xdg-open, no
// desktop session); a viewer that starts and then fails goes unseen.
bool QtDialogs::OpenInViewer(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void QtDialogs::ShowFileText(const QString& path, const QString& text) {
    ShowFileTextDialog(QApplication::activeWindow(), path, text);
}

}  // namespace kestrane::ui
