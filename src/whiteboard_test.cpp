/*
 * Checks the exact text that the screen steps write: bands, the banner and the menu. The captured
 * helper points std::cout at a string while one step runs, and the tests compare that string with
 * text built by hand or with the expected screens. A short band is padded with spaces to 80
 * columns and ends without a line feed, so the next one follows straight after it.
 */
#include "whiteboard.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "expected_screens.h"

namespace {

// Runs an output step with standard output captured; colours never show
// in the capture because standard output is not a console here.
template <typename Step>
std::string captured(Step step) {
    std::ostringstream capture;
    std::streambuf* original = std::cout.rdbuf(capture.rdbuf());
    console.standardFormatting();
    step();
    // The old buffer goes back before capture is destroyed; otherwise std::cout would keep
    // pointing at a buffer that no longer exists.
    std::cout.rdbuf(original);
    return capture.str();
}

}  // namespace

TEST(WhiteboardBand, PadsToEightyAndNeverCuts) {
    const std::string hundred(100, 'x');
    const struct {
        std::string message;
        std::string written;
    } cases[] = {
        {"", std::string(80, ' ')},
        {"Hello", "Hello" + std::string(75, ' ')},
        {std::string(80, '-'), std::string(80, '-')},
        {hundred, hundred},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(captured([&] { console.setLineWarning(c.message); }), c.written);
        EXPECT_EQ(captured([&] { console.setLineMessage(c.message); }), c.written);
        EXPECT_EQ(captured([&] { console.setLineCategory(c.message); }), c.written);
    }
}

TEST(WhiteboardBand, TwoBandsFollowEachOtherWithNoLineEnd) {
    EXPECT_EQ(captured([] {
                  console.setLineHeader("a");
                  console.setHeaderBlank();
              }),
              band("a") + band(""));
}

TEST(Banner, IsFiveBandsOfEightyWithNoLineEnd) {
    const std::string banner = captured(getHeader);
    // Five rows of 80 characters make 400.
    ASSERT_EQ(banner.size(), 400u);
    EXPECT_EQ(banner.find('\n'), std::string::npos);
    EXPECT_EQ(banner, band("") + band(" Brevlin v1.4") + std::string(80, '-') + band(kCreditLine) + band(""));
    EXPECT_EQ(kCreditLine[0], ' ');
    EXPECT_LT(std::string(kCreditLine).size(), 80u);
}

TEST(Menu, IsEightRowsEachEnded) { EXPECT_EQ(captured(getMenu), kMenuRows); }
