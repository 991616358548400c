/*
 * Checks the screens on two separate channels: the text, caught by captured, and the colours, read
 * from the list attributesSet returns. The colour tests empty that list, run one operation and
 * compare the attributes in the order they were set. The last test ties the palette to the escape
 * sequences a terminal gets.
 */
#include "screens.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "expected_screens.h"
#include "fake_console.h"
#include "terminal_common.h"

namespace {

// Runs an output step with standard output captured; colours never show
// in the capture because standard output is not a console here.
template <typename Step>
std::string captured(Step step) {
    std::ostringstream capture;
    // The old buffer has to be put back before returning, since capture is destroyed then and
    // std::cout would be left pointing at it.
    std::streambuf* original = std::cout.rdbuf(capture.rdbuf());
    // Set on each run, so that no test depends on an earlier one for the left adjustment that puts
    // the padding after the text.
    console.standardFormatting();
    step();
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
    // The three setters differ only in colour, so the same text is expected from each.
    for (const auto& c : cases) {
        EXPECT_EQ(captured([&] { console.setLineWarning(c.message); }), c.written);
        EXPECT_EQ(captured([&] { console.setLineMessage(c.message); }), c.written);
        EXPECT_EQ(captured([&] { console.setLineCategory(c.message); }), c.written);
    }
}

TEST(WhiteboardColours, EachOperationSetsItsColourAndABandPutsNormalBack) {
    const struct {
        void (Whiteboard::*operation)();
        // A list rather than one value, because setHeaderBlank, which fits this table by taking no
        // message, writes a band and so sets two colours.
        std::vector<int> attributes;
    } blocks[] = {
        {&Whiteboard::setBlockNormal, {NORMAL}},   {&Whiteboard::setBlockInput, {INPUT}},
        {&Whiteboard::setBlockSystem, {SYSTEM}},   {&Whiteboard::setBlockMessage, {MESSAGE}},
        {&Whiteboard::setBlockNotification, {NOTIFICATION}}, {&Whiteboard::setHeaderBlank, {HEADER, NORMAL}},
    };
    for (const auto& block : blocks) {
        // The list grows with each colour set, so without this the attributes of earlier cases
        // would be compared too.
        attributesSet().clear();
        // The capture is not looked at here; it keeps the band text out of the test's own output.
        captured([&] { (console.*block.operation)(); });
        EXPECT_EQ(attributesSet(), block.attributes);
    }
    const struct {
        void (Whiteboard::*operation)(const std::string&);
        std::vector<int> attributes;
    } bands[] = {
        {&Whiteboard::setLineHeader, {HEADER, NORMAL}},     {&Whiteboard::setLineMessage, {MESSAGE, NORMAL}},
        {&Whiteboard::setLineWarning, {WARNING, NORMAL}},   {&Whiteboard::setLineCategory, {CATEGORY, NORMAL}},
    };
    for (const auto& band : bands) {
        attributesSet().clear();
        captured([&] { (console.*band.operation)("text"); });
        EXPECT_EQ(attributesSet(), band.attributes);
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
    // Five bands of 80 make 400. A wrong size ends the test here, before the longer comparison.
    ASSERT_EQ(banner.size(), 400u);
    EXPECT_EQ(banner.find('\n'), std::string::npos);
    EXPECT_EQ(banner, expectedBanner());
}

TEST(Menu, IsEightRowsEachEnded) { EXPECT_EQ(captured(getMenu), kMenuRows); }

// The console counts blue as 1 and red as 4, SGR the other way round, and intensity moves 30 to 90
// and 40 to 100. So 0xEC has foreground 12, bright red, giving 91, and background 14, bright
// yellow, giving 103; 0x1F gives 97 and 44.
TEST(Palette, ShowsAtATerminalAsTheseSgrSequences) {
    const struct {
        int attribute;
        const char* sequence;
    } cases[] = {
        {NORMAL, "\x1b[30;107m"},       {INPUT, "\x1b[94;107m"},   {SYSTEM, "\x1b[37;107m"},
        {MESSAGE, "\x1b[32;107m"},      {NOTIFICATION, "\x1b[35;107m"}, {URGENT, "\x1b[91;107m"},
        {WARNING, "\x1b[91;103m"},      {HEADER, "\x1b[97;44m"},   {CATEGORY, "\x1b[97;104m"},
    };
    // The attribute is printed in hexadecimal on a failure, to match how the palette is written.
    for (const auto& c : cases) EXPECT_EQ(sgrSequence(c.attribute), c.sequence) << std::hex << c.attribute;
}
