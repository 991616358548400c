#include "described_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What an editing key must do, whatever bytes a terminal gives it.
const std::map<std::string, Key> kEditingKeys = {
    {"kcub1", Key::Left},     {"kcuf1", Key::Right},    {"kcuu1", Key::Up},        {"kcud1", Key::Down},
    {"khome", Key::Home},     {"kend", Key::End},       {"kdch1", Key::Delete},    {"kbs", Key::Backspace},
    {"kent", Key::Enter},     {"kLFT5", Key::WordLeft}, {"kRIT5", Key::WordRight}, {"kLFT", Key::Left},
    {"kRIT", Key::Right},     {"kHOM", Key::Home},      {"kEND", Key::End},        {"kDC", Key::Delete},
};

void expectWholeKey(const TerminalKeys& terminal, const std::string& bytes, const std::string& what) {
    for (const bool utf8 : {true, false}) {
        const DecodedKey key = decodeKey(bytes, utf8, false, terminal);
        EXPECT_EQ(key.length, bytes.size()) << what << " " << testing::PrintToString(bytes);
        EXPECT_NE(key.key, Key::Text) << what << " " << testing::PrintToString(bytes);
        // Typed at once with the next key, it still ends where it ends.
        const DecodedKey followed = decodeKey(bytes + "x", utf8, true, terminal);
        EXPECT_EQ(followed.length, bytes.size()) << what << " then x " << testing::PrintToString(bytes);
    }
}

// --- The terminfo database as infocmp shows it ---

std::string runCommand(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0) out.append(chunk, got);
    return out;
}

// A string capability as the terminal sends it, from infocmp's notation.
std::string unescaped(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '$' && text.compare(i, 2, "$<") == 0 && text.find('>', i) != std::string::npos) {
            i = text.find('>', i);  // padding: output only
        } else if (c == '%' && i + 1 < text.size() && (text[i + 1] == '%' || text[i + 1] == '^')) {
            // %% is a percent sign; %^ an operator, not a control character.
            bytes += '%';
            if (text[++i] == '^') bytes += '^';
        } else if (c == '^' && i + 1 < text.size()) {
            ++i;
            bytes += text[i] == '?' ? '\x7f' : static_cast<char>(text[i] & 0x1F);
        } else if (c == '\\' && i + 1 < text.size()) {
            const char e = text[++i];
            const std::map<char, char> named = {{'E', '\x1b'}, {'e', '\x1b'}, {'n', '\n'}, {'l', '\n'},
                                                {'r', '\r'},   {'t', '\t'},   {'b', '\b'}, {'f', '\f'},
                                                {'s', ' '},    {'a', '\a'}};
            if (named.count(e) != 0) {
                bytes += named.at(e);
            } else if (e >= '0' && e <= '7') {
                int value = 0;
                size_t digits = 0;
                for (; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i)
                    value = value * 8 + (text[i] - '0');
                --i;
                bytes += static_cast<char>(value);
            } else {
                bytes += e;  // \\ \^ \, \:
            }
        } else {
            bytes += c;
        }
    }
    return bytes;
}

struct Described {
    std::string name;                        // the terminal's first name
    std::vector<KeyCapability> capabilities;  // its keys, as infocmp shows them
};

// Every entry of infocmp -1 -x output: a name line, then one capability a line.
std::vector<Described> describedTerminals(const std::string& listing) {
    std::vector<Described> terminals;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] != '\t') {
            terminals.push_back({line.substr(0, line.find_first_of("|,")), {}});
            continue;
        }
        const size_t equals = line.find('=');
        if (terminals.empty() || line.size() < 3 || line[1] != 'k' || equals == std::string::npos) continue;
        terminals.back().capabilities.push_back(
            {line.substr(1, equals - 1), unescaped(line.substr(equals + 1, line.size() - equals - 2))});
    }
    return terminals;
}

}  // namespace

TEST(DescribedKeys, TheJobOfEachCapability) {
    const struct {
        const char* name;
        Key job;
    } cases[] = {
        {"kcub1", Key::Left},  {"kLFT", Key::Left},        {"kLFT2", Key::Left},       {"kLFT3", Key::WordLeft},
        {"kLFT5", Key::WordLeft}, {"kRIT7", Key::WordRight}, {"kRIT", Key::Right},    {"kUP5", Key::Up},
        {"kDN", Key::Down},    {"kHOM6", Key::Home},       {"kEND3", Key::End},        {"ka1", Key::Home},
        {"kc1", Key::End},     {"kDC5", Key::Delete},      {"kdch1", Key::Delete},     {"kbs", Key::Backspace},
        {"kent", Key::Enter},  {"kf1", Key::None},         {"kLFT9", Key::None},       {"kLFT55", Key::None},
        {"kich1", Key::None},  {"kc3", Key::None},         {"kcub", Key::None},        {"", Key::None},
    };
    for (const auto& c : cases) EXPECT_EQ(jobOfCapability(c.name), c.job) << c.name;
}

TEST(DescribedKeys, TheTerminalsOwnKeysBeforeTheCommonSequences) {
    // A terminal of the Wyse kind, whose keys start with control bytes and
    // end with letters, and one whose Escape key sends Escape alone.
    const TerminalKeys wyse = terminalKeys({{"kf1", "\x01@\r"},
                                            {"khome", "\x1e"},
                                            {"kcub1", "\b"},
                                            {"kcuu1", "\x0b"},
                                            {"kdch1", "\x1bW"},
                                            {"kf2", "\x1bW"},
                                            {"kbs", ""},
                                            {"kmous", "\x1b[M"},
                                            {"kcbt", "\x1b"},
                                            {"kDC", "\x1b[3$"}});
    const struct {
        std::string bytes;
        bool moreMayFollow;
        Key key;
        size_t length;
    } cases[] = {
        {"\x01@\rabc", true, Key::None, 3},   // F1, not Home, @ and Enter
        {"\x01@", true, Key::None, 0},        // perhaps F1: wait
        {"\x01@", false, Key::Home, 1},       // no: Home, then @
        {"\x01x", true, Key::Home, 1},
        {"\x1e", true, Key::Home, 1},         // a byte of no job takes the terminal's
        {"\bx", true, Key::Backspace, 1},     // Ctrl-H keeps its own
        {"\x0b", true, Key::DeleteToEnd, 1},  // so does Ctrl-K
        {"\x1bWx", true, Key::Delete, 2},     // the first key with a job
        {"\x1b[Mab", true, Key::None, 3},     // no mouse: ESC [ M is a key like others
        {"\x1b[A", true, Key::Up, 3},         // a lone Escape cuts no sequence short
        {"\x1b", true, Key::None, 0},
        {"\x1b", false, Key::None, 1},
        {"\x1b[3$x", true, Key::Delete, 4},   // not broken off by the next key
    };
    for (const auto& c : cases) {
        const DecodedKey key = decodeKey(c.bytes, true, c.moreMayFollow, wyse);
        EXPECT_EQ(key.key, c.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(key.length, c.length) << testing::PrintToString(c.bytes);
    }
}

TEST(DescribedKeys, WithoutTerminfoNoTerminalIsDescribed) {
    if (BREVLIN_TERMINFO) GTEST_SKIP() << "built with terminfo (ncurses)";
    EXPECT_TRUE(keyCapabilitiesOf("xterm-256color").empty());
    const ScreenCapabilities screen = screenCapabilitiesOf("xterm-256color");
    EXPECT_EQ(screen.enterAlternate, "");
    EXPECT_EQ(screen.leaveAlternate, "");
    EXPECT_FALSE(screen.wrapsAtOnce);
}

TEST(DescribedKeys, EveryKeyOfEveryTerminalInTheDatabase) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "built without terminfo (ncurses): no terminal's own keys are read";
    const std::string listing = runCommand(
        "toe -a 2>/dev/null | cut -f1 | sort -u | while read -r name; do infocmp -1 -x \"$name\" 2>/dev/null; done");
    const std::vector<Described> terminals = describedTerminals(listing);
    if (terminals.size() < 100)
        GTEST_SKIP() << "the terminfo database (Debian's ncurses-term) or infocmp is missing";
    for (const Described& described : terminals) {
        const std::vector<KeyCapability> read = keyCapabilitiesOf(described.name.c_str());
        ASSERT_FALSE(read.empty() && !described.capabilities.empty()) << described.name << " not read";
        const TerminalKeys terminal = terminalKeys(read);
        for (const KeyCapability& capability : described.capabilities) {
            if (capability.bytes.empty() || capability.name == "kmous") continue;
            const std::string what = described.name + " " + capability.name;
            expectWholeKey(terminal, capability.bytes, what);
            const auto editing = kEditingKeys.find(capability.name);
            if (editing == kEditingKeys.end()) continue;
            // The editing job, unless the same bytes are another key of this
            // terminal or a control key of the editor's own.
            bool shared = capability.bytes.size() == 1;
            for (const KeyCapability& other : described.capabilities)
                shared = shared || (other.bytes == capability.bytes && other.name != capability.name);
            if (!shared) {
                EXPECT_EQ(decodeKey(capability.bytes, true, false, terminal).key, editing->second) << what;
            }
        }
        if (HasFailure()) return;
    }
}
