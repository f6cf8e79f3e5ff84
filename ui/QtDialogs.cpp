#include "QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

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
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // The next dialog without an initial folder of its own starts where
    // this one ended.
    if (settings.changesCurrentFolder) QDir::setCurrent(chosen.absolutePath());
    return chosen.absoluteFilePath();
}

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption, QString text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    // Message texts keep CR LF as their line break; Qt's labels want LF alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

std::optional<QString> QtDialogs::ChooseFile(const FileDialogSettings& dialog) { return RunFileDialog(dialog); }

void QtDialogs::ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) {
    ShowBox(kind, caption, text);
}

bool QtDialogs::AskYesNo(const QString& caption, const QString& text) {
    return ShowBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Whether a viewer started is not reported, as with any review offer.
void QtDialogs::OpenInViewer(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace kestrane::ui
