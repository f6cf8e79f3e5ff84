#include "ProgressDisplay.h"

#include <QLabel>
#include <QWidget>

namespace kestrane::ui {

ProgressDisplay::ProgressDisplay(QWidget& window, QLabel& countLabel) : window_(window), countLabel_(countLabel) {
    // A count is never rich text, so the label need not look for markup.
    countLabel_.setTextFormat(Qt::PlainText);
    // A label without a name of its own tells assistive technology about
    // every new text; the count has a name, and changes too often for that.
    countLabel_.setAccessibleName(QStringLiteral("QSO's written"));
    FitLabelToText();
}

void ProgressDisplay::RecordWritten(std::int32_t count) {
    countLabel_.setText(QString::number(count));
    const Clock::time_point now = Clock::now();
    if (now - lastRepaint_ < kRepaintInterval) return;
    ShowNow();
}

void ProgressDisplay::ShowNow() {
    FitLabelToText();
    window_.repaint();
    lastRepaint_ = Clock::now();
}

void ProgressDisplay::FitLabelToText() {
    // The label sizes itself to its text whenever it is shown, and keeps a
    // fixed size in between: a label whose size may change asks its window
    // for a new layout at every new text, which made each record of a run
    // measurably slower.
    countLabel_.setFixedSize(countLabel_.sizeHint());
}

}  // namespace kestrane::ui
