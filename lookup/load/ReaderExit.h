#pragma once

namespace kestrane::lookup {

// How the table reader process (TableReaderMain.cpp) ends, for the program
// that started it (IsolatedTableLoad.cpp): its answer goes through the pipe,
// and its exit status says what the answer cannot.
inline constexpr int kReaderAnswered = 0;
inline constexpr int kReaderAnswerLost = 1;  // the answer could not be written
inline constexpr int kReaderMisused = 2;     // started with wrong arguments
// An allocation failed, and the reader ended there (ReaderMemory.cpp):
// whatever it would have answered rests on memory it never had.
inline constexpr int kReaderOutOfMemory = 3;
// Not the reader's own: the system's loader ends a program that it cannot
// load with this status, before the program's first line, and says why on
// standard error.
inline constexpr int kReaderNotLoaded = 127;

}  // namespace kestrane::lookup
