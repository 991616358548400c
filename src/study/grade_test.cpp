/*
 * Checks the rounding at its edges: 117658 right of 117659 still gives 100, and a single right
 * answer gives 1, not 0.
 */
#include "grade.h"

#include <gtest/gtest.h>

TEST(QuizGrade, RoundsUpExactly) {
    const struct {
        int questions, wrong, grade;
    } cases[] = {
        {3, 0, 100}, {3, 1, 67}, {3, 2, 34}, {3, 3, 0}, {7, 1, 86}, {12, 5, 59},
        {20, 9, 55}, {100, 93, 7}, {1, 0, 100}, {1, 1, 0}, {117659, 1, 100}, {117659, 117658, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(quizGrade(c.questions, c.wrong), c.grade) << c.questions << "/" << c.wrong;
}
