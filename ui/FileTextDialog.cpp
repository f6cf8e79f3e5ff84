#include "FileTextDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kestrane::ui {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

QLabel* PathLine(const QString& path) {
    auto* line = new QLabel(path);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return line;
}

QPlainTextEdit* TextView(const QString& path, const QString& text) {
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setPlainText(text);
    // A problem line quotes its record whole; broken lines would hide where
    // one record ends and the next begins.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setAccessibleName(path);
    return view;
}

}  // namespace

void ShowFileTextDialog(QWidget* parent, const QString& path, const QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QFileInfo(path).fileName());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(PathLine(path));
    QPlainTextEdit* view = TextView(path, text);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(kWidth, kHeight);
    view->setFocus();
    dialog.exec();
}

}  // namespace kestrane::ui
