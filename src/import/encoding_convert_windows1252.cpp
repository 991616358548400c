// Where the platform has no iconv (Windows): Windows-1252 and Latin-1,
// the code pages of Western spreadsheets, converted by their table.
#include "case_folding.h"
#include "encoding.h"
#include "unicode_text.h"

namespace {

// 0x80 to 0x9F; 0 where the code page has no character.
const char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

bool convertedToUtf8(const std::string& bytes, const std::string& encoding, std::string& utf8) {
    const std::string name = lettersInCapitals(encoding);
    const bool latin1 = name == "ISO-8859-1" || name == "LATIN1";
    if (!latin1 && name != "WINDOWS-1252" && name != "CP1252") return false;
    utf8.clear();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t codePoint = byte >= 0x80 && byte < 0xA0 && !latin1 ? kWindows1252High[byte - 0x80] : byte;
        if (codePoint == 0 && byte != 0) return false;
        appendUtf8(utf8, codePoint);
    }
    return true;
}
