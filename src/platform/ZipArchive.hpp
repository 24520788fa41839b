#pragma once
// Reading zip archives (from a file or from memory) and writing simple ones,
// over libzip. Entry names are the archive's own bytes, unconverted.
//
//   std::string error;
//   auto zip = platform::ZipArchive::openFile(path, &error);
//   if (!zip) ... error ...
//   for (const auto& e : zip->entries()) if (!e.isFolder) ...
//   platform::ZipReadResult r = zip->read("parts/R_0603.kicad_mod");
//
// Callers that write entries to disk check each name with isSafeEntryName
// (or build the target with safeExtractPath) first.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

namespace platform {

struct ZipEntry {
    std::string name;          // as stored, folders end in '/'
    uint64_t size = 0;         // uncompressed size as the archive states it
    uint64_t compressedSize = 0;
    bool isFolder = false;
    uint64_t index = 0;        // position in the archive's directory
};

struct ZipReadResult {
    bool ok = false;
    std::string bytes;
    std::string message;  // why it failed; empty on success
};

class ZipArchive {
public:
    static constexpr uint64_t kDefaultEntryLimit = 256ull << 20;  // 256 MiB

    static std::optional<ZipArchive> openFile(const std::filesystem::path& path, std::string* error = nullptr);
    // The bytes are copied; the archive does not refer to the caller's buffer.
    static std::optional<ZipArchive> openMemory(std::string_view bytes, std::string* error = nullptr);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // Every entry in directory order (entries whose information cannot be
    // read are left out).
    const std::vector<ZipEntry>& entries() const { return entries_; }
    size_t count() const { return entries_.size(); }
    // The first entry of that exact name.
    std::optional<ZipEntry> find(const std::string& name) const;

    // The entry's bytes. Refuses a folder, an unknown name, and an entry
    // larger than the limit (by its stated size, and again while reading, so
    // an archive that understates a size cannot get past it).
    ZipReadResult read(const std::string& name, uint64_t limit = kDefaultEntryLimit) const;
    ZipReadResult read(const ZipEntry& entry, uint64_t limit = kDefaultEntryLimit) const;

    // A name is safe to extract when it is not empty, is relative (no leading
    // '/' or '\\', no drive letter such as "C:"), has no ".." component (with
    // '/' or '\\' as separators) and holds no NUL character.
    static bool isSafeEntryName(std::string_view name);
    // root / name for a safe name; empty for an unsafe one.
    static std::optional<std::filesystem::path> safeExtractPath(const std::filesystem::path& root,
                                                                std::string_view name);

private:
    ZipArchive() = default;
    bool load(std::string* error);

    struct Closer {
        void operator()(::zip* z) const;
    };
    std::unique_ptr<::zip, Closer> zip_;
    std::unique_ptr<std::string> memory_;  // backing bytes of an archive opened from memory
    std::vector<ZipEntry> entries_;
};

struct ZipWriteResult {
    bool ok = false;
    std::string message;
};

// Creates (or replaces) a zip archive at the path with the entries in order,
// each deflated at the level (1..9). On any failure no new file is left
// behind, and a file that was already there stays as it was.
ZipWriteResult writeZipArchive(const std::filesystem::path& path,
                               const std::vector<std::pair<std::string, std::string>>& entries,
                               int level = 9);

} // namespace platform
