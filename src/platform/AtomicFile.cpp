#include "platform/AtomicFile.hpp"

#include "platform/ErrnoText.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Follows a chain of symbolic links to the file they finally name (which
// need not exist yet). Empty when the chain loops.
std::filesystem::path finalTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) return current;
        current = next.is_absolute() ? next : (current.parent_path() / next).lexically_normal();
    }
    return {};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

FileWriteResult fail(const std::string& what, const std::filesystem::path& path, int err) {
    FileWriteResult r;
    r.message = what + path.string() + ": " + errnoText(err);
    std::cerr << "[platform] " << r.message << "\n";
    return r;
}

} // namespace

FileWriteResult writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, const std::string& suffix) {
    const std::string tempSuffix = (suffix.empty() || suffix.find('/') != std::string::npos) ? ".saving" : suffix;
    if (path.empty()) return fail("could not write ", path, ENOENT);
    const std::filesystem::path target = finalTarget(path);
    if (target.empty()) return fail("could not write ", path, ELOOP);
    std::filesystem::path temp = target;
    temp += tempSuffix;

    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // A temporary left by an earlier crash is stale; O_EXCL then makes sure
    // we write into a fresh file and never through a planted link.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return fail("could not write ", path, errno);

    int err = 0;
    if (hadFile) {
        ::fchmod(fd, old.st_mode & 07777);
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);  // works only where we may; the bytes matter more
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return fail("could not write ", path, err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail("could not replace ", path, err);
    }
    syncFolder(target);
    return {true, {}};
}

FileReadResult readFileText(const std::filesystem::path& path) {
    FileReadResult r;
    // O_NONBLOCK keeps opening a named pipe from waiting for a writer; only
    // regular files are read, so a pipe or a device such as /dev/zero can
    // neither block the caller nor grow the buffer without end.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        r.message = "could not read " + path.string() + ": " + errnoText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.message = "could not read " + path.string() + ": " + errnoText(errno);
        ::close(fd);
        return r;
    }
    if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.message = "could not read " + path.string() +
                    (S_ISDIR(st.st_mode) ? ": it is a folder" : ": it is not a regular file");
        return r;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (st.st_size > 0) r.text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            r.text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            r.message = "could not read " + path.string() + ": " + errnoText(errno);
            r.text.clear();
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    r.ok = true;
    return r;
}

} // namespace platform
