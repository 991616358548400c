/*
 * Checks both folding functions byte by byte: letters change, while digits, signs, an embedded NUL
 * and bytes above 0x7F come back as they were.
 */
#include "case_folding.h"

#include <gtest/gtest.h>

#include <string>

TEST(SUpper, FoldsOnlyTheLettersAToZ) {
    // The last case gives its length, 3, because a plain literal would end at the NUL.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Paris", "PARIS"},
        {"abc-Xyz-123", "ABC-XYZ-123"},
        {"", ""},
        {" a.b ", " A.B "},
        {"caf\xe9", "CAF\xe9"},
        {"\xe0\xff", "\xe0\xff"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(lettersInCapitals(c.in), c.out) << c.in;
}

TEST(LettersInLowerCase, FoldOnlyTheLettersAToZ) {
    EXPECT_EQ(lettersInLowerCase("#HTML:True"), "#html:true");
    EXPECT_EQ(lettersInLowerCase("en_US.UTF-8"), "en_us.utf-8");
    EXPECT_EQ(lettersInLowerCase("CAF\xc9 \xc0"), "caf\xc9 \xc0");
}
