#pragma once

#include <string>

namespace kestrane {

// Copies the regular file source to target, where nothing stands yet, so
// that no one ever finds target half written: every later run trusts a
// file that is there. The bytes go to a temporary file beside target,
// which takes its name only once it is whole and on the disk; a failure or
// a stop signal (SIGINT, SIGTERM, SIGHUP, which then end the program as
// before) removes it. A file that came to target meanwhile (another first
// run's copy, the user's own) is kept. Throws std::runtime_error
// "Cannot copy "SOURCE" to "TARGET": REASON".
void CopyWholeUnlessPresent(const std::string& source, const std::string& target);

}  // namespace kestrane
