/*
 * Names new files after the process that makes them and clears away those whose process has ended.
 * temporaryName writes BASE.PROGRAM-ID-START.KIND, newFileMaker reads the stamp back from the end
 * of such a name, and removeStaleNewFiles asks whether that process still runs. A change to the
 * name's form must be made in both the writer and the reader.
 */
#include "temporary_files.h"

#include <filesystem>
#include <system_error>

#include "utf8.h"

namespace {

const char kNewFileKind[] = "tmp";

// The digits that end text after its last '-', removed with the '-';
// false when text does not end so.
bool takeNumberAtEnd(std::string& text, unsigned long long& number) {
    const size_t dash = text.rfind('-');
    // Takes 1 to 20 digits, 20 being the length of the largest 64-bit number.
    if (dash == std::string::npos || dash + 1 == text.size() || dash + 21 < text.size()) return false;
    number = 0;
    for (size_t i = dash + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + static_cast<unsigned long long>(text[i] - '0');
    }
    text.erase(dash);
    return true;
}

}  // namespace

std::string temporaryName(const std::string& base, const ProcessStamp& maker, const std::string& kind,
                          size_t nameMax) {
    const std::string tail =
        "." + maker.program + "-" + std::to_string(maker.id) + "-" + std::to_string(maker.start) + "." + kind;
    size_t kept = base.size();
    if (kept + tail.size() > nameMax) {
        // Only base is cut, so the stamp stays readable. base[kept] is the first byte dropped:
        // with room for 2 bytes of "aé", it is the second byte of é, so the cut moves back to 1.
        kept = nameMax > tail.size() ? nameMax - tail.size() : 0;
        while (kept > 0 && isUtf8Continuation(base[kept])) --kept;
    }
    return base.substr(0, kept) + tail;
}

bool newFileMaker(const std::string& name, ProcessStamp& maker) {
    const std::string ending = std::string(".") + kNewFileKind;
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    std::string rest = name.substr(0, name.size() - ending.size());
    // Taken from the end, start comes before id: "a.txt.brevlin-import-41-900.tmp" gives 900, then
    // 41, and leaves the program after the last dot, its own '-' intact.
    if (!takeNumberAtEnd(rest, maker.start) || !takeNumberAtEnd(rest, maker.id)) return false;
    const size_t dot = rest.rfind('.');
    if (dot == std::string::npos) return false;
    maker.program = rest.substr(dot + 1);
    // Only Brevlin's programs make such names; a user's file that looks alike is not ours.
    return maker.program.rfind("brevlin", 0) == 0;
}

void removeStaleNewFiles(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        ProcessStamp maker;
        // Kept apart from error, so that a file that cannot be examined or removed does not end
        // the walk.
        std::error_code ignored;
        if (newFileMaker(entry->path().filename().string(), maker) && entry->is_regular_file(ignored) &&
            !processRunning(maker))
            std::filesystem::remove(entry->path(), ignored);
    }
}
