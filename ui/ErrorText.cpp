#include "ErrorText.h"

namespace kestrane::ui {

QString MessageWithFullStop(const QString& message) {
    if (message.isEmpty() || message.endsWith(QLatin1Char('.'))) return message;
    return message + QLatin1Char('.');
}

}  // namespace kestrane::ui
