#include "PathLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace kestrane::ui {

PathLabel::PathLabel(const QString& placeholder, QWidget* parent) : QLabel(placeholder, parent) {
    // A file name may hold "<" and "&": it is never markup.
    setTextFormat(Qt::PlainText);
}

void PathLabel::SetPath(const QString& path) {
    path_ = path;
    setToolTip(path);
    Elide();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!path_.isEmpty()) Elide();
}

void PathLabel::Elide() { setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, contentsRect().width())); }

}  // namespace kestrane::ui
