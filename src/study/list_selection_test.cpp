/*
 * Checks where a first line ends: a CR is dropped only before a line feed, so "p\r" at the end of
 * the stream keeps it.
 */
#include "list_selection.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(ReadFirstLine, TakesTheFirstLineOnly) {
    const struct {
        std::string bytes;
        std::string line;
    } cases[] = {
        {"notes/a.txt", "notes/a.txt"}, {"p\nq", "p"}, {"p\r\nq", "p"}, {"", ""},
        {"\nnotes/a.txt", ""},          {"p\r", "p\r"}, {"p\rq\n", "p\rq"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(readFirstLine(in), c.line) << c.bytes;
    }
}
