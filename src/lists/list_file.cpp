#include "list_file.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "files.h"

ListRead readListFile(const std::string& path, std::string& bytes) {
    // A NUL byte would cut the path short and open another file.
    std::error_code error;
    if (path.find('\0') != std::string::npos || !std::filesystem::exists(path, error)) return ListRead::Missing;
    // Anything but a regular file could block the open (a FIFO) or never end (a device).
    if (!isRegularFile(path)) return ListRead::NotRegular;
    try {
        return readAsOpened(path, bytes) ? ListRead::Read : ListRead::Unreadable;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    bytes = std::string();
    return ListRead::TooLarge;
}

std::optional<Vocabulary> loadVocabulary(const std::string& path) {
    std::string bytes;
    if (readListFile(path, bytes) != ListRead::Read) return std::nullopt;
    try {
        return vocabularyFrom(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}
