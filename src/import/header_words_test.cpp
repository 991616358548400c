#include "header_words.h"

#include <gtest/gtest.h>

TEST(HeaderWords, ColumnWordsAndLanguageNamesTheRestOnlyFromIsoCodes) {
    const struct {
        const char* field;
        bool columnName;  // in this build
    } cases[] = {
        {"Term", true},
        {" Bedeutung ", true},
        {"deutsch", true},
        {"Spanish", true},
        {"Swahili", BREVLIN_ISO_CODES},  // a language beyond the short list of its own
        {"Klingon", BREVLIN_ISO_CODES},
        {"Hund", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isColumnName(c.field), c.columnName) << c.field;
}
