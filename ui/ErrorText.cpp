#include "ErrorText.h"

namespace kestrane::ui {

QString MessageWithFullStop(const QString& message) {
    if (message.isEmpty() || message.endsWith(QLatin1Char('.'))) return message;
    return message + QLatin1Char('.');
}

std::string StoppedRunMessage(const std::string& error, const std::string& outputPath, std::int32_t records) {
    std::string message = error;
    if (!message.empty() && message.back() != '.') message.push_back('.');
    message.append(" The conversion stopped there; \"").append(outputPath).append("\" holds ");
    if (records == 0) return message.append("no record, only the ADIF header.");
    return message.append("the ")
        .append(std::to_string(records))
        .append(records == 1 ? " record" : " records")
        .append(" converted before it.");
}

}  // namespace kestrane::ui
