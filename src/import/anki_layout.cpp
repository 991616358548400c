/*
 * Chooses the collection entry to read from a package's entry names and decodes just enough
 * protobuf for that. chosenCollection takes the version from field 1 of meta through
 * protobufVarint, or searches the names when there is no meta. protobufVarint walks the message
 * key by key, while readVarint and skipValue move its one position forward. isPathLikeEntryName
 * stands apart and judges a name by its text.
 */
#include "anki_layout.h"

#include <algorithm>

namespace {

// Order matters: the search without meta stops at the first entry present, and version 3 maps to
// index 0.
const char* const kNewestFirst[] = {"collection.anki21b", "collection.anki21", "collection.anki2"};

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

CollectionEntry entryNamed(const std::string& name, uint64_t version) {
    return {name, name == "collection.anki21b", version};
}

// Adds seven bits per byte, lowest first: AC 02 gives 44 + (2 << 7) = 300. Ten bytes without an
// end fail, as does running out of bytes.
bool readVarint(std::string_view bytes, size_t& at, uint64_t& value) {
    value = 0;
    for (unsigned shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

// Steps over a field's value of this wire type; false where it is malformed.
bool skipValue(std::string_view bytes, size_t& at, uint64_t wireType) {
    uint64_t length = 0;
    switch (wireType) {
    case 0: return readVarint(bytes, at, length);
    case 1: length = 8; break;
    case 2:
        if (!readVarint(bytes, at, length)) return false;
        break;
    case 5: length = 4; break;
    default: return false;
    }
    // Subtracting keeps a huge length from wrapping the sum at + length.
    if (length > bytes.size() - at) return false;
    at += static_cast<size_t>(length);
    return true;
}

}  // namespace

CollectionEntry chosenCollection(const std::vector<std::string>& names, const std::optional<std::string>& meta) {
    if (meta) {
        // Malformed meta counts as version 0, so it gives no entry rather than a search of the
        // names.
        const uint64_t version = protobufVarint(*meta, 1).value_or(0);
        if (version >= 1 && version <= 3) {
            const std::string name = kNewestFirst[3 - version];
            return has(names, name) ? entryNamed(name, version) : CollectionEntry{{}, false, version};
        }
        return {{}, false, version};
    }
    for (const char* name : kNewestFirst)
        if (has(names, name)) return entryNamed(name, 0);
    return {{}, false, 0};
}

std::optional<uint64_t> protobufVarint(std::string_view message, uint32_t field) {
    std::optional<uint64_t> found;
    for (size_t at = 0; at < message.size();) {
        uint64_t key = 0;
        if (!readVarint(message, at, key)) return std::nullopt;
        const uint64_t wireType = key & 7;
        // Key 0x08 is field 1 with wire type 0.
        if (key >> 3 == field && wireType == 0) {
            uint64_t value = 0;
            if (!readVarint(message, at, value)) return std::nullopt;
            found = value;
        } else if (!skipValue(message, at, wireType)) {
            return std::nullopt;
        }
    }
    return found;
}

bool isPathLikeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        (name.size() >= 2 && name[1] == ':'))
        return true;
    // Only a whole part between slashes counts, so a..b passes.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}
