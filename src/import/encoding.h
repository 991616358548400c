// Text in other encodings than UTF-8, as spreadsheets on Windows save it:
// the encoding guessed, and the text converted. The guess is uchardet's
// where the build found it, Windows-1252 otherwise; conversion is iconv's
// where the platform has it, else Windows-1252 alone is known.
#pragma once

#include <string>

// The name of the encoding these bytes, which are not UTF-8, are most
// likely in: "WINDOWS-1252", "ISO-8859-7", "SHIFT_JIS".
std::string guessedEncoding(const std::string& bytes);

// The bytes, in the encoding named, as UTF-8; false when the encoding is
// unknown or the bytes are not in it.
bool convertedToUtf8(const std::string& bytes, const std::string& encoding, std::string& utf8);
