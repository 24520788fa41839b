#pragma once
// A file for appending that only its owner can read or write: a new file is
// created with mode 0600, and an existing file of this user loses any group
// and other access. Used for traces that may hold design data.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class PrivateAppendFile {
public:
    PrivateAppendFile() = default;
    ~PrivateAppendFile();
    PrivateAppendFile(const PrivateAppendFile&) = delete;
    PrivateAppendFile& operator=(const PrivateAppendFile&) = delete;

    // Opens (creating when missing) for appending; false with the reason.
    // Closes a file opened before.
    bool open(const std::filesystem::path& path, std::string& message);
    bool isOpen() const { return fd_ >= 0; }
    // Appends every byte; false when the file is not open or a write failed.
    bool write(std::string_view bytes);
    void close();

private:
    int fd_ = -1;
};

} // namespace platform
