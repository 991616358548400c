#include "described_keys.h"

#include <algorithm>

namespace {

// The capabilities of the editing keys and their forms with modifiers, which
// carry the modifier as a digit: kLFT5 is Ctrl-Left.
struct Job {
    const char* name;
    Key key;
    Key withCtrlOrAlt;
};

const Job kJobs[] = {
    {"kcub1", Key::Left, Key::Left},     {"kLFT", Key::Left, Key::WordLeft},   {"kcuf1", Key::Right, Key::Right},
    {"kRIT", Key::Right, Key::WordRight}, {"kcuu1", Key::Up, Key::Up},          {"kUP", Key::Up, Key::Up},
    {"kcud1", Key::Down, Key::Down},      {"kDN", Key::Down, Key::Down},        {"khome", Key::Home, Key::Home},
    {"kHOM", Key::Home, Key::Home},       {"ka1", Key::Home, Key::Home},        {"kend", Key::End, Key::End},
    {"kEND", Key::End, Key::End},         {"kc1", Key::End, Key::End},          {"kdch1", Key::Delete, Key::Delete},
    {"kDC", Key::Delete, Key::Delete},    {"kbs", Key::Backspace, Key::Backspace}, {"kent", Key::Enter, Key::Enter},
};

// The modifier digit xterm adds: 2 is Shift, 3 and above hold Alt or Ctrl.
bool isModifier(std::string_view digit) { return digit.size() == 1 && digit[0] >= '2' && digit[0] <= '8'; }

// A key that sends a single byte the editor gives a job of its own.
bool keepsItsOwnJob(const std::string& bytes) {
    if (bytes.size() != 1) return false;
    const Key own = keyOfByte(static_cast<unsigned char>(bytes[0]));
    return own != Key::None && own != Key::Text;
}

}  // namespace

Key jobOfCapability(std::string_view name) {
    for (const Job& job : kJobs) {
        const std::string_view base = job.name;
        if (name == base) return job.key;
        if (name.substr(0, base.size()) == base && isModifier(name.substr(base.size())))
            return name.substr(base.size()) == "2" ? job.key : job.withCtrlOrAlt;
    }
    return Key::None;
}

TerminalKeys terminalKeys(const std::vector<KeyCapability>& capabilities) {
    TerminalKeys terminal;
    for (const KeyCapability& capability : capabilities) {
        // The mouse's report only starts with these bytes, and Brevlin never asks for it.
        if (capability.bytes.empty() || capability.name == "kmous" || keepsItsOwnJob(capability.bytes)) continue;
        const Key job = jobOfCapability(capability.name);
        auto& keys = terminal.keys;
        const auto same = std::find_if(keys.begin(), keys.end(),
                                       [&](const auto& known) { return known.first == capability.bytes; });
        // Bytes that two keys send do the job of the first with one.
        if (same == keys.end()) keys.emplace_back(capability.bytes, job);
        else if (same->second == Key::None) same->second = job;
        terminal.firstBytes.set(static_cast<unsigned char>(capability.bytes[0]));
    }
    return terminal;
}
