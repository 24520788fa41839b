#pragma once
// Saving a file so that a crash or a full disk never leaves it half written:
// the bytes go to "<target><suffix>" beside the target, are flushed to disk,
// and the finished file is renamed over the target.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct FileWriteResult {
    bool ok = false;
    // On failure "could not write <path>: <reason>" (the new bytes could not
    // be stored) or "could not replace <path>: <reason>" (they could, but the
    // target could not be swapped). Either way the old file is untouched and
    // the temporary file is gone.
    std::string message;
};

// Writes the bytes to path. When path is a symbolic link the file it finally
// points to is replaced and the link stays a link. An existing target keeps
// its permission bits. An empty suffix or one holding '/' means ".saving".
FileWriteResult writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                                const std::string& suffix = ".saving");

struct FileReadResult {
    bool ok = false;
    std::string text;     // the file's bytes, unchanged
    std::string message;  // "could not read <path>: <reason>" on failure
};

FileReadResult readFileText(const std::filesystem::path& path);

} // namespace platform
