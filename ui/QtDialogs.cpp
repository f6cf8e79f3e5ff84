#include "QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace kestrane::ui {
namespace {

std::optional<QString> RunFileDialog(const FileDialogSettings& settings, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(mode);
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

// Message texts keep CR LF as their line break; Qt's labels want LF alone.
QString DisplayText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, DisplayText(text), buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

std::optional<QString> QtDialogs::ChooseOpenFile(const FileDialogSettings& dialog) {
    return RunFileDialog(dialog, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::ChooseSaveFile(const FileDialogSettings& dialog) {
    return RunFileDialog(dialog, QFileDialog::AcceptSave);
}

void QtDialogs::Information(const QString& text) {
    ShowBox(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
}

void QtDialogs::PlainMessage(const QString& caption, const QString& text) {
    ShowBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const QString& caption, const QString& text) {
    return ShowBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::ErrorBox(const QString& caption, const QString& text) {
    ShowBox(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

void QtDialogs::OpenInViewer(const QString& path) {
    // Whether a viewer started is not reported, as with any review offer.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace kestrane::ui
