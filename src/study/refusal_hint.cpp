#include "refusal_hint.h"

#include <filesystem>

#include "case_folding.h"
#include "command_words.h"
#include "list_check.h"

namespace {

std::string listCommand(const RefusedList& list) { return list.windows ? "dir notes" : "ls notes"; }

std::string copyCommand(const RefusedList& list) {
    return list.windows ? "xcopy /e /i " + commandWord(list.sampleLists, true) + " notes"
                        : "cp -r " + commandWord(list.sampleLists) + " .";
}

std::string check(const RefusedList& list, bool fix) {
    return list.checkCommand + (fix ? " --fix " : " ") + commandWord(list.path, list.windows);
}

// The first error of the list's findings, which is why it is refused: what
// it is about, and the command that mends it or shows more.
std::string whyRead(const RefusedList& list) {
    Finding first;
    forEachFinding(list.bytes, [&first](const Finding& finding) {
        if (finding.error && !first.error) first = finding;
    });
    if (!first.error) return "The list could not be read to its end: " + check(list, false) + " shows more";
    const std::string where = " (line " + std::to_string(first.line) + "): ";
    std::string subject = findingSubject(first.kind);
    // The checker advises --fix only where it leaves a list that loads.
    if (first.kind == FindingKind::LineEndAfterLastRecord && first.fixMends)
        return "A " + subject + where + check(list, true) + " mends it";
    subject[0] = upperCase(subject[0]);
    return subject + where + check(list, false) + " shows more";
}

}  // namespace

std::string refusalHint(const RefusedList& list) {
    switch (list.sight) {
    case ListSight::NoNotesFolder:
        if (list.sampleLists.empty()) return "There is no notes/ folder here, where lists are kept: mkdir notes";
        return "There is no notes/ folder here; copy the sample lists: " + copyCommand(list);
    case ListSight::Missing:
        // Only where Brevlin edits lines itself does Tab complete a name.
        return "There is no " + list.path + (list.windows ? "" : " (Tab completes a name)") + ": " +
               listCommand(list) + " shows the lists";
    case ListSight::NotRegular:
        return list.path + " is no list file but a folder, a FIFO or a device: name a text file";
    case ListSight::Unreadable: return list.path + " cannot be read: " + check(list, false) + " shows why";
    case ListSight::Read: break;
    }
    return whyRead(list);
}

std::string sampleListsBeside(const std::string& programFile, bool windows) {
    // By hand, so that a Windows path reads the same on every system.
    const size_t separator = programFile.find_last_of(windows ? "/\\" : "/");
    if (separator == std::string::npos) return {};
    const std::string folder = programFile.substr(0, separator);
    if (windows) return folder + "\\notes";
    return (std::filesystem::path(folder).parent_path() / "share" / "brevlin" / "notes").string();
}
