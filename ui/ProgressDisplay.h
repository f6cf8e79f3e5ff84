#pragma once

#include <chrono>
#include <cstdint>

class QLabel;
class QWidget;

namespace kestrane::ui {

// Shows a run's count of records written. The label always holds the exact
// count; the window is repainted at once only when a screen refresh
// (1/60 s) has passed since its last repaint, because repainting after every
// record would make a large log many times slower with nothing more for the
// eye to see. ShowNow repaints regardless, for the last record.
class ProgressDisplay {
public:
    ProgressDisplay(QWidget& window, QLabel& countLabel);

    void RecordWritten(std::int32_t count);
    void ShowNow();

private:
    void FitLabelToText();

    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kRepaintInterval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

    QWidget& window_;
    QLabel& countLabel_;
    Clock::time_point lastRepaint_{};
};

// Repaints the progress when a run ends, however it ends.
class FinalProgress {
public:
    explicit FinalProgress(ProgressDisplay& progress) : progress_(progress) {}
    ~FinalProgress() { progress_.ShowNow(); }
    FinalProgress(const FinalProgress&) = delete;
    FinalProgress& operator=(const FinalProgress&) = delete;

private:
    ProgressDisplay& progress_;
};

}  // namespace kestrane::ui
