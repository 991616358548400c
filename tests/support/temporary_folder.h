// A folder of a test's own under /tmp, removed with everything in it.
#pragma once

#include <string>

class TemporaryFolder {
public:
    TemporaryFolder();  // throws std::runtime_error when none can be made
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string at(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file's bytes, read whole; empty when it cannot be read.
std::string fileBytes(const std::string& path);

// Makes the file hold these bytes.
void writeBytes(const std::string& path, const std::string& bytes);
