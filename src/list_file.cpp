#include "list_file.h"

#include <fstream>
#include <new>
#include <stdexcept>
#include <utility>

#include "files.h"

namespace {

// The bytes the file holds now, at most; false when they cannot be read.
bool readAsOpened(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in.is_open()) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return false;
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));  // a file cut short meanwhile
    return !in.bad();
}

}  // namespace

bool readListBytes(const std::string& path, std::string& bytes) {
    // A NUL byte would cut the path short and open another file. Anything but
    // a regular file could block the open (a FIFO) or never end (a device).
    if (path.find('\0') != std::string::npos || !isRegularFile(path)) return false;
    try {
        return readAsOpened(path, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

std::optional<Vocabulary> loadVocabulary(const std::string& path) {
    try {
        std::string bytes;
        if (!readListBytes(path, bytes)) return std::nullopt;
        return vocabularyFrom(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}
