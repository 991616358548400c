#include "sync_log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <tuple>

#include "local_time.h"
#include "utf8.h"

namespace {

constexpr char kFieldSeparator = '\t';
constexpr size_t kFields = 8;
// Words longer than this come from no list: a line holding them is damaged.
constexpr size_t kLongestWords = 1 << 20;
// Times within ten thousand years of 1970, durations within a day.
constexpr std::int64_t kMostMs = 3650000LL * 86400 * 1000;
constexpr std::int64_t kMostDurationMs = 86400LL * 1000;

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

bool validUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8Length(text.substr(at));
        if (length == 0 || (length == 1 && static_cast<unsigned char>(text[at]) >= 0x80)) return false;
        at += length;
    }
    return true;
}

std::optional<std::string> unescaped(std::string_view text) {
    if (text.size() > kLongestWords || !validUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\0' || c == '\r' || c == '\n') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at == text.size()) return std::nullopt;
        switch (text[at]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// A whole decimal number within [least, most], digits alone.
std::optional<std::int64_t> numberIn(std::string_view text, std::int64_t least, std::int64_t most) {
    std::int64_t value = 0;
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-';
    });
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!digits || error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> fieldsOf(std::string_view text) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t tab = text.find(kFieldSeparator, start);
        fields.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos || fields.size() > kFields) return fields;
        start = tab + 1;
    }
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string logLineText(const LogLine& line) {
    const char* side = line.words.asked == QuestionKind::AskDefinition ? "definition" : "term";
    std::string text = std::to_string(line.sequence);
    for (const std::string& field : {std::string(side), escaped(line.words.shown), escaped(line.words.answer),
                                     std::to_string(line.reviewedAtMs), std::to_string(static_cast<int>(line.rating)),
                                     std::to_string(line.durationMs), escaped(line.typed)})
        text += kFieldSeparator + field;
    return text + '\n';
}

std::optional<LogLine> logLineFrom(std::string_view text) {
    const std::vector<std::string_view> fields = fieldsOf(text);
    if (fields.size() != kFields) return std::nullopt;
    LogLine line;
    const auto sequence = numberIn(fields[0], 1, INT64_MAX);
    const auto shown = unescaped(fields[2]), answer = unescaped(fields[3]), typed = unescaped(fields[7]);
    const auto at = numberIn(fields[4], -kMostMs, kMostMs);
    const auto rating = numberIn(fields[5], 1, 4);
    const auto duration = numberIn(fields[6], 0, kMostDurationMs);
    const bool side = fields[1] == "definition" || fields[1] == "term";
    if (!sequence || !side || !shown || !answer || !typed || !at || !rating || !duration) return std::nullopt;
    line.sequence = *sequence;
    line.words = {fields[1] == "definition" ? QuestionKind::AskDefinition : QuestionKind::AskTerm, *shown, *answer};
    line.reviewedAtMs = *at;
    line.rating = static_cast<Rating>(*rating);
    line.durationMs = *duration;
    line.typed = *typed;
    return line;
}

LogLines logLinesOf(std::string_view bytes, std::int64_t from, std::int64_t linesBefore) {
    LogLines read;
    read.endsAt = from;
    read.lineCount = linesBefore;
    for (size_t start = static_cast<size_t>(from);;) {
        const size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) return read;
        ++read.lineCount;
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // an editor's CR LF
        if (auto line = logLineFrom(text)) read.lines.push_back(std::move(*line));
        else if (!text.empty()) read.unreadable.push_back(read.lineCount);
        start = end + 1;
        read.endsAt = static_cast<std::int64_t>(start);
    }
}

std::string logFileName(const std::string& machine, const std::string& host) {
    std::string shownHost;
    for (char c : host)
        if (shownHost.size() < 40 && (std::isalnum(static_cast<unsigned char>(c)) || c == '-')) shownHost += c;
    return machine + (shownHost.empty() ? "" : "-" + shownHost) + std::string(kLogSuffix);
}

std::optional<std::string> machineOfLogFile(std::string_view fileName) {
    if (fileName.size() <= kMachineIdLength || fileName.find(kLogSuffix) == std::string_view::npos)
        return std::nullopt;
    const std::string_view id = fileName.substr(0, kMachineIdLength);
    const char after = fileName[kMachineIdLength];
    if (!std::all_of(id.begin(), id.end(), isHexDigit) || !(after == '-' || after == '.' || after == ' '))
        return std::nullopt;
    // A temporary file a sync tool writes before it renames it into place.
    for (std::string_view unfinished : {".tmp", ".part", ".partial"})
        if (fileName.size() > unfinished.size() &&
            fileName.compare(fileName.size() - unfinished.size(), unfinished.size(), unfinished) == 0)
            return std::nullopt;
    return std::string(id);
}

std::vector<MachineReview> mergedReviews(std::vector<MachineReview> reviews) {
    const auto key = [](const MachineReview& r) { return std::tie(r.machine, r.line.sequence); };
    std::sort(reviews.begin(), reviews.end(), [&key](const MachineReview& a, const MachineReview& b) {
        return key(a) < key(b);
    });
    reviews.erase(std::unique(reviews.begin(), reviews.end(),
                              [&key](const MachineReview& a, const MachineReview& b) { return key(a) == key(b); }),
                  reviews.end());
    std::stable_sort(reviews.begin(), reviews.end(), [](const MachineReview& a, const MachineReview& b) {
        return a.line.reviewedAtMs < b.line.reviewedAtMs;
    });
    return reviews;
}

namespace {

// The host a machine's file names, as logFileName wrote it.
std::string hostOf(const std::string& machine, const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) {
        const std::string start = machine + "-";
        if (name.compare(0, start.size(), start) != 0) continue;
        const size_t end = name.find_first_of(". (", start.size());
        return name.substr(start.size(), end == std::string::npos ? std::string::npos : end - start.size());
    }
    return "";
}

std::string utcTime(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    const std::int64_t day = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
    const std::int64_t minutes = (seconds - day * kSecondsPerDay) / 60;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return dateOfDay(day) + " " + clock + " UTC";
}

}  // namespace

std::string machinesText(const std::vector<MachineSeen>& machines, const std::string& own,
                         const std::vector<std::string>& fileNames) {
    std::string text = "\nReviews from " + std::to_string(machines.size()) +
                       (machines.size() == 1 ? " machine:\n" : " machines:\n");
    for (const MachineSeen& seen : machines) {
        const std::string host = seen.machine == own ? "this machine" : hostOf(seen.machine, fileNames);
        text += "  " + seen.machine + (host.empty() ? "" : " (" + host + ")") + ": " + std::to_string(seen.reviews) +
                (seen.reviews == 1 ? " review" : " reviews") + ", the last at " + utcTime(seen.lastReviewMs) + "\n";
    }
    return text;
}
