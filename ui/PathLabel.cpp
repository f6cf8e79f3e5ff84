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

void PathLabel::Elide() {
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width();
    // elidedText measures the two ends it keeps apart; joined, they can come
    // out a few pixels wider than asked, and the label would cut off the
    // file name's last letter. Ask for less until the text fits.
    int asked = room;
    QString shown = metrics.elidedText(path_, Qt::ElideMiddle, asked);
    while (asked > 0 && metrics.horizontalAdvance(shown) > room) {
        asked -= metrics.horizontalAdvance(shown) - room;
        shown = metrics.elidedText(path_, Qt::ElideMiddle, asked);
    }
    setText(shown);
}

}  // namespace kestrane::ui
