// Without uchardet: the code page that spreadsheets on Windows save in.
#include "encoding.h"

std::string guessedEncoding(const std::string&) { return "WINDOWS-1252"; }
