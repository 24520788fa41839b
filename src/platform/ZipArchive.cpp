#include "platform/ZipArchive.hpp"

#include <zip.h>

#include <system_error>

namespace platform {

namespace {

std::string errorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

std::string errorText(zip_error_t* e) { return zip_error_strerror(e); }

void setError(std::string* out, const std::string& text) {
    if (out) *out = text;
}

} // namespace

void ZipArchive::Closer::operator()(::zip* z) const {
    if (z) zip_discard(z);  // read-only: nothing to write back
}

ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::openFile(const std::filesystem::path& path, std::string* error) {
    int code = 0;
    ::zip* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) {
        setError(error, "cannot open zip archive " + path.string() + ": " + errorText(code));
        return std::nullopt;
    }
    ZipArchive a;
    a.zip_.reset(z);
    if (!a.load(error)) return std::nullopt;
    return a;
}

std::optional<ZipArchive> ZipArchive::openMemory(std::string_view bytes, std::string* error) {
    ZipArchive a;
    a.memory_ = std::make_unique<std::string>(bytes);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(a.memory_->data(), a.memory_->size(), 0, &err);
    if (!src) {
        setError(error, "cannot read zip archive from memory: " + errorText(&err));
        zip_error_fini(&err);
        return std::nullopt;
    }
    ::zip* z = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!z) {
        setError(error, "cannot read zip archive from memory: " + errorText(&err));
        zip_source_free(src);
        zip_error_fini(&err);
        return std::nullopt;
    }
    zip_error_fini(&err);
    a.zip_.reset(z);
    if (!a.load(error)) return std::nullopt;
    return a;
}

bool ZipArchive::load(std::string* error) {
    const zip_int64_t n = zip_get_num_entries(zip_.get(), 0);
    if (n < 0) {
        setError(error, "cannot list the zip archive's entries");
        return false;
    }
    entries_.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0) continue;
        if (!(st.valid & ZIP_STAT_NAME) || !st.name) continue;
        ZipEntry e;
        e.name = st.name;
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        e.isFolder = !e.name.empty() && e.name.back() == '/';
        e.index = static_cast<uint64_t>(i);
        entries_.push_back(std::move(e));
    }
    return true;
}

std::optional<ZipEntry> ZipArchive::find(const std::string& name) const {
    for (const ZipEntry& e : entries_)
        if (e.name == name) return e;
    return std::nullopt;
}

ZipReadResult ZipArchive::read(const std::string& name, uint64_t limit) const {
    std::optional<ZipEntry> e = find(name);
    if (!e) return {false, {}, "no entry named " + name + " in the archive"};
    return read(*e, limit);
}

ZipReadResult ZipArchive::read(const ZipEntry& entry, uint64_t limit) const {
    ZipReadResult r;
    if (entry.isFolder) {
        r.message = entry.name + " is a folder";
        return r;
    }
    if (entry.size > limit) {
        r.message = entry.name + " is larger than " + std::to_string(limit) + " bytes";
        return r;
    }
    zip_file_t* f = zip_fopen_index(zip_.get(), entry.index, 0);
    if (!f) {
        r.message = "cannot open " + entry.name + ": " + zip_strerror(zip_.get());
        return r;
    }
    r.bytes.reserve(static_cast<size_t>(entry.size));
    char buffer[65536];
    while (true) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            r.message = "cannot read " + entry.name + ": " + zip_file_strerror(f);
            r.bytes.clear();
            zip_fclose(f);
            return r;
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<uint64_t>(n) > limit) {
            r.message = entry.name + " is larger than " + std::to_string(limit) + " bytes";
            r.bytes.clear();
            zip_fclose(f);
            return r;
        }
        r.bytes.append(buffer, static_cast<size_t>(n));
    }
    // Closing checks the CRC; a damaged entry is a failure.
    if (int rc = zip_fclose(f); rc != 0) {
        r.message = "cannot read " + entry.name + ": " + errorText(rc);
        r.bytes.clear();
        return r;
    }
    r.ok = true;
    return r;
}

bool ZipArchive::isSafeEntryName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ZipArchive::safeExtractPath(const std::filesystem::path& root,
                                                                 std::string_view name) {
    if (!isSafeEntryName(name)) return std::nullopt;
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\') c = '/';
    return root / std::filesystem::path(relative);
}

ZipWriteResult writeZipArchive(const std::filesystem::path& path,
                               const std::vector<std::pair<std::string, std::string>>& entries, int level) {
    ZipWriteResult r;
    std::error_code existsError;
    // libzip writes the archive when it is closed; an older file at the path
    // stays untouched until then and must survive a failure.
    const bool existed = std::filesystem::exists(path, existsError);
    int code = 0;
    ::zip* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        r.message = "could not write " + path.string() + ": " + errorText(code);
        return r;
    }
    auto fail = [&](const std::string& message) {
        zip_discard(z);
        std::error_code ec;
        if (!existed) std::filesystem::remove(path, ec);
        r.ok = false;
        r.message = message;
        return r;
    };
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer when the archive is closed; the caller's
        // strings outlive that call.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src) return fail("could not add " + name + ": " + zip_strerror(z));
        const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(src);
            return fail("could not add " + name + ": " + zip_strerror(z));
        }
        if (zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(level)) != 0)
            return fail("could not compress " + name + ": " + zip_strerror(z));
    }
    if (zip_close(z) != 0) return fail("could not write " + path.string() + ": " + zip_strerror(z));
    r.ok = true;
    return r;
}

} // namespace platform
