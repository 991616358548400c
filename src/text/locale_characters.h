// How the user's locale, as the environment names it, holds characters:
// decided from the names alone, so that the programs and the console layer
// agree whatever locales the system has installed.
#pragma once

#include "caret_notation.h"

// Whether typed characters are read as UTF-8 under the locale named by the
// environment (LC_ALL, else LC_CTYPE, else LANG; null when unset): under a
// UTF-8 locale, and under C, POSIX or none, as current systems do, where a
// byte that is no valid UTF-8 still stands alone. A locale of another
// character set (en_US.ISO-8859-1, ru_RU.KOI8-R, or a bare en_US, which is
// ISO-8859-1) keeps one byte per character.
bool readsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// How the C1 controls come from a terminal under the locale so named.
C1Controls c1ControlsOf(const char* lcAll, const char* lcCtype, const char* lang);

// The same for the locale of this process's environment.
C1Controls c1ControlsOfEnvironment();
