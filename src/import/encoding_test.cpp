#include "encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Good morning, how are you today?" in Greek, in ISO-8859-7.
const std::string kGreek = "\xca\xe1\xeb\xe7\xec\xdd\xf1\xe1 \xf3\xe1\xf2, \xf0\xfe\xf2 \xe5\xdf\xf3\xf4\xe5 "
                           "\xf3\xde\xec\xe5\xf1\xe1; \xc7 \xe8\xdc\xeb\xe1\xf3\xf3\xe1 \xe5\xdf\xed\xe1\xe9 "
                           "\xde\xf3\xf5\xf7\xe7.\n";
const std::string kGreekInUtf8 =
    "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1 \xcf\x83\xce\xb1\xcf\x82, "
    "\xcf\x80\xcf\x8e\xcf\x82 \xce\xb5\xce\xaf\xcf\x83\xcf\x84\xce\xb5 \xcf\x83\xce\xae\xce\xbc\xce\xb5\xcf\x81\xce\xb1; "
    "\xce\x97 \xce\xb8\xce\xac\xce\xbb\xce\xb1\xcf\x83\xcf\x83\xce\xb1 \xce\xb5\xce\xaf\xce\xbd\xce\xb1\xce\xb9 "
    "\xce\xae\xcf\x83\xcf\x85\xcf\x87\xce\xb7.\n";

std::string repeated(const std::string& text, size_t times) {
    std::string all;
    for (size_t i = 0; i < times; ++i) all += text;
    return all;
}

// Far more than any one buffer of the conversion holds.
const std::string kLarge1252 = repeated("caf\xe9 \x80 na\xefve\n", 6000);
const std::string kLarge1252InUtf8 = repeated("caf\xc3\xa9 \xe2\x82\xac na\xc3\xafve\n", 6000);

}  // namespace

TEST(Encoding, GuessedByUchardetElseTakenForWindows1252) {
    EXPECT_EQ(guessedEncoding(kGreek), BREVLIN_UCHARDET ? "ISO-8859-7" : "WINDOWS-1252");
}

// The bytes guessed for are never UTF-8: where uchardet takes them for it,
// mostly UTF-8 with a stray byte of a code page, Windows-1252 is likelier.
TEST(Encoding, NeverGuessedUtf8ForBytesThatAreNot) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a line of UTF-8 and Latin-1",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe9t\xe9\n"},
        {"UTF-8 lines, then one Latin-1", repeated("Gr\xc3\xbc\xc3\x9f"
                                                   "e aus K\xc3\xb6ln, \xe2\x82\xac 5\n",
                                                   20) +
                                              "caf\xe9\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(guessedEncoding(c.bytes), "WINDOWS-1252") << c.what;
}

TEST(Encoding, ConvertedByIconvElseWindows1252AndLatin1Alone) {
    const struct {
        std::string bytes;
        const char* encoding;
        bool converted;  // by this build
        std::string utf8;
    } cases[] = {
        {"caf\xe9 \x80", "WINDOWS-1252", true, "caf\xc3\xa9 \xe2\x82\xac"},
        {"caf\xe9 \x80", "cp1252", true, "caf\xc3\xa9 \xe2\x82\xac"},
        {"caf\xe9 \x80", "ISO-8859-1", true, "caf\xc3\xa9 \xc2\x80"},  // a C1 control in Latin-1
        {"\x81", "WINDOWS-1252", false, ""},                           // no character in the code page
        {kGreek, "ISO-8859-7", BREVLIN_ICONV, kGreekInUtf8},
        {"\xd0\xd2", "KOI8-R", BREVLIN_ICONV, "\xd0\xbf\xd1\x80"},  // пр
        {"abc", "NO-SUCH-ENCODING", false, ""},
        {kLarge1252, "WINDOWS-1252", true, kLarge1252InUtf8},
    };
    for (const auto& c : cases) {
        std::string utf8;
        EXPECT_EQ(convertedToUtf8(c.bytes, c.encoding, utf8), c.converted) << c.encoding;
        if (c.converted) {
            EXPECT_EQ(utf8, c.utf8) << c.encoding;
        }
    }
}
