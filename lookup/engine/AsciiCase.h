#pragma once

// Names and keys of the lookup database compare by the system's one rule
// of letter case.
#include "AsciiLetters.h"
