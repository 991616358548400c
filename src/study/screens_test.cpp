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
    std::streambuf* original = std::cout.rdbuf(capture.rdbuf());
    step();
    std::cout.rdbuf(original);
    return capture.str();
}

}  // namespace

TEST(ConsoleBand, PadsToEightyAndNeverCuts) {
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
        EXPECT_EQ(captured([&] { showWarningBand(c.message); }), c.written);
        EXPECT_EQ(captured([&] { showMessageBand(c.message); }), c.written);
        EXPECT_EQ(captured([&] { showCategoryBand(c.message); }), c.written);
    }
}

namespace {
int attribute(Colour colour) { return static_cast<int>(colour); }
}  // namespace

TEST(ConsoleColours, EachOperationSetsItsColourAndABandPutsNormalBack) {
    const int normal = attribute(Colour::Normal);
    for (const Colour colour : {Colour::Normal, Colour::Input, Colour::System, Colour::Message, Colour::Notification}) {
        attributesSet().clear();
        captured([&] { useColour(colour); });
        EXPECT_EQ(attributesSet(), std::vector<int>{attribute(colour)});
    }
    const struct {
        void (*paint)(const std::string&);
        Colour colour;
    } bands[] = {
        {showHeaderBand, Colour::Header},
        {showMessageBand, Colour::Message},
        {showWarningBand, Colour::Warning},
        {showCategoryBand, Colour::Category},
    };
    for (const auto& band : bands) {
        attributesSet().clear();
        captured([&] { band.paint("text"); });
        EXPECT_EQ(attributesSet(), (std::vector<int>{attribute(band.colour), normal}));
    }
    attributesSet().clear();
    captured([] { showBlankHeaderBand(); });
    EXPECT_EQ(attributesSet(), (std::vector<int>{attribute(Colour::Header), normal}));
}

TEST(ConsoleBand, TwoBandsFollowEachOtherWithNoLineEnd) {
    EXPECT_EQ(captured([] {
                  showHeaderBand("a");
                  showBlankHeaderBand();
              }),
              band("a") + band(""));
}

TEST(Banner, IsFiveBandsOfEightyWithNoLineEnd) {
    const std::string banner = captured(showBanner);
    ASSERT_EQ(banner.size(), 400u);
    EXPECT_EQ(banner.find('\n'), std::string::npos);
    EXPECT_EQ(banner, expectedBanner());
}

TEST(Menu, IsEightRowsEachEnded) { EXPECT_EQ(captured(showMenu), kMenuRows); }

TEST(Palette, ShowsAtATerminalAsTheseSgrSequences) {
    const struct {
        Colour colour;
        const char* sequence;
    } cases[] = {
        {Colour::Normal, "\x1b[30;107m"},  {Colour::Input, "\x1b[94;107m"},        {Colour::System, "\x1b[37;107m"},
        {Colour::Message, "\x1b[32;107m"}, {Colour::Notification, "\x1b[35;107m"}, {Colour::Urgent, "\x1b[91;107m"},
        {Colour::Warning, "\x1b[91;103m"}, {Colour::Header, "\x1b[97;44m"},        {Colour::Category, "\x1b[97;104m"},
    };
    for (const auto& c : cases) EXPECT_EQ(sgrSequence(attribute(c.colour)), c.sequence) << c.sequence;
}
