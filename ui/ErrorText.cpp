#include "ErrorText.h"

namespace kestrane::ui {

QString MessageWithFullStop(const QString& message) {
    if (message.isEmpty() || message.endsWith(QLatin1Char('.'))) return message;
    return message + QLatin1Char('.');
}

std::string StoppedRunMessage(const std::string& error, const std::string& outputPath, std::int32_t records) {
    std::string message = error;
    if (!message.empty() && message.back() != '.') message.push_back('.');
    message += " The conversion stopped there; \"" + outputPath + "\" holds ";
    if (records == 0) return message + "no record, only the ADIF header.";
    const std::string counted = std::to_string(records) + (records == 1 ? " record" : " records");
    return message + "the " + counted + " converted before it.";
}

}  // namespace kestrane::ui
