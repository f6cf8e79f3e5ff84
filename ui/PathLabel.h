#pragma once

#include <QLabel>
#include <QString>

namespace kestrane::ui {

// A label that shows a file's path on one line of the width its window
// gives it: a path too long for that width loses its middle, so that both
// the start of its folder and the file's name stay in sight, and the whole
// path is the label's tooltip. Every new width elides the path afresh.
class PathLabel : public QLabel {
    Q_OBJECT

public:
    // Shows placeholder until a path is set.
    PathLabel(const QString& placeholder, QWidget* parent);

    void SetPath(const QString& path);
    const QString& Path() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString path_;
};

}  // namespace kestrane::ui
