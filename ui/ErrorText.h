#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace kestrane::ui {

// The text of an error box: the error's message, with a full stop added
// when it does not already end with one.
QString MessageWithFullStop(const QString& message);

// The message of an error that stopped a run after it had made its output
// file: the error's own message, which names the file at fault and the
// reason, then that the conversion stopped there, and which file holds the
// records converted before it. Bytes as the error's message holds them.
std::string StoppedRunMessage(const std::string& error, const std::string& outputPath, std::int32_t records);

}  // namespace kestrane::ui
