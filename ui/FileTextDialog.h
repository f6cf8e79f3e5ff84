#pragma once

#include <QString>

class QWidget;

namespace kestrane::ui {

// A read-only view of a text file, modal to parent until the user closes
// it: the file's path above, selectable so that it can be copied, and the
// text, which can be selected and copied but not changed. For a desktop
// that has no viewer to open the file in.
void ShowFileTextDialog(QWidget* parent, const QString& path, const QString& text);

}  // namespace kestrane::ui
