/*
 * Checks the folding to capitals and the grade in whole percent against tables of expected
 * results.
 */
#include "study.h"

#include <gtest/gtest.h>

#include <string>

// The length passed with "a\0b" keeps the zero byte and the b after it in the string, so folding
// must not stop at the zero.
TEST(SUpper, FoldsOnlyTheLettersAToZ) {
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
    for (const auto& c : cases) EXPECT_EQ(sUpper(c.in), c.out) << c.in;
}

// One right of three is 33.3 and gives 34, while 11 right of 20 is exactly 55 and must not become
// 56.
TEST(QuizGrade, RoundsUpExactly) {
    const struct {
        int questions, wrong, grade;
    } cases[] = {
        {3, 0, 100}, {3, 1, 67}, {3, 2, 34}, {3, 3, 0}, {7, 1, 86}, {12, 5, 59},
        {20, 9, 55}, {100, 93, 7}, {1, 0, 100}, {1, 1, 0}, {117659, 1, 100}, {117659, 117658, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(quizGrade(c.questions, c.wrong), c.grade) << c.questions << "/" << c.wrong;
}
