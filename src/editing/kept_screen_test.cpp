/*
 * Checks that keepWritten leaves text alone up to the limit, and where it cuts beyond it, reading
 * the result through keptAgain, which puts the saved colour first.
 */
#include "kept_screen.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeptScreen, KeepsEverythingWithinItsLimit) {
    KeptScreen screen;
    keepWritten(screen, "\x1b[97;44m Brevlin \x1b[30;107m\n", 100);
    keepWritten(screen, "Name: ", 100);
    EXPECT_EQ(keptAgain(screen), "\x1b[97;44m Brevlin \x1b[30;107m\nName: ");
}

// At limit 40 the cut is sought 30 bytes before the end. Three rows and "Name: " are 69 bytes, so
// the search starts at 39, finds the line feed at 41 and keeps 27 bytes. In the long row it starts
// at 26, inside the first é, and moves on to 27.
TEST(KeptScreen, PastItsLimitTheOldestGoWithTheColourWhereTheRestBegins) {
    const std::string row(20, 'r');
    std::string e10;  // ten é
    for (int i = 0; i < 10; ++i) e10 += "\xc3\xa9";
    const struct {
        const char* what;
        std::string written;
        size_t limit;
        std::string kept;
    } cases[] = {
        {"whole rows go", row + "\n" + row + "\n" + row + "\nName: ", 40, row + "\nName: "},
        {"and the colour they set stays", "\x1b[94;107m" + row + "\n\x1b[32;107m" + row + "\n" + row + "\nName: ", 40,
         "\x1b[32;107m" + row + "\nName: "},
        {"window colours are no colour of text", "\x1b[94;107m\x1b]10;#000000\x07" + row + "\n" + row + "\n" + row + "\nok", 40,
         "\x1b[94;107m" + row + "\nok"},
        {"within one long row, whole characters", std::string(25, 'a') + e10 + std::string(11, 'b'), 40,
         e10.substr(2) + std::string(11, 'b')},
        {"and never half an escape sequence", std::string(28, 'a') + "\x1b[94;107m" + std::string(22, 'b'), 40,
         "\x1b[94;107m" + std::string(22, 'b')},
    };
    for (const auto& c : cases) {
        KeptScreen screen;
        keepWritten(screen, c.written, c.limit);
        EXPECT_EQ(keptAgain(screen), c.kept) << c.what;
        // The limit binds text alone; the colour comes on top of it.
        EXPECT_LE(screen.text.size(), c.limit) << c.what;
    }
}
