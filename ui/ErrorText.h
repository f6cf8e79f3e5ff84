#pragma once

#include <QString>

namespace kestrane::ui {

// The text of an error box: the error's message, with a full stop added
// when it does not already end with one.
QString MessageWithFullStop(const QString& message);

}  // namespace kestrane::ui
