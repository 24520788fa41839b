#include "platform/SecretBox.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'D', 'V', 'S', 'B'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kHeader = sizeof kMagic + 1;

static_assert(kSecretKeyBytes == crypto_secretbox_KEYBYTES);
static_assert(kSecretBoxOverhead == kHeader + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);

// The key, wiped when it goes out of scope.
struct Key {
    std::array<unsigned char, kSecretKeyBytes> bytes{};
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

SecretBoxResult failure(std::string message) {
    SecretBoxResult r;
    r.message = std::move(message);
    return r;
}

std::string errnoText(int err) { return std::strerror(err); }

bool sodiumReady(std::string& message) {
    if (sodium_init() < 0) {
        message = "the encryption library could not be started";
        return false;
    }
    return true;
}

bool readAll(int fd, unsigned char* out, std::size_t length) {
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, out + got, length - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class KeyRead { Ok, Missing, Refused };

// Reads the key file, insisting that only this user can reach it.
KeyRead readKey(const fs::path& keyFile, Key& key, std::string& message) {
    const int fd = ::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            message = "the key file " + keyFile.string() + " does not exist";
            return KeyRead::Missing;
        }
        message = err == ELOOP ? "the key file " + keyFile.string() + " is a symbolic link; it was not used"
                               : "the key file " + keyFile.string() + " could not be opened: " + errnoText(err);
        return KeyRead::Refused;
    }
    struct stat st {};
    KeyRead result = KeyRead::Refused;
    if (::fstat(fd, &st) != 0)
        message = "the key file " + keyFile.string() + " could not be examined: " + errnoText(errno);
    else if (!S_ISREG(st.st_mode))
        message = "the key file " + keyFile.string() + " is not a regular file; it was not used";
    else if (st.st_uid != ::geteuid())
        message = "the key file " + keyFile.string() + " belongs to another user; it was not used";
    else if (st.st_mode & 077)
        message = "the key file " + keyFile.string() + " can be read or changed by other users; it was not used";
    else if (st.st_size != static_cast<off_t>(kSecretKeyBytes))
        message = "the key file " + keyFile.string() + " does not hold a key of 32 bytes; it was not used";
    else if (!readAll(fd, key.bytes.data(), key.bytes.size()))
        message = "the key file " + keyFile.string() + " could not be read";
    else
        result = KeyRead::Ok;
    ::close(fd);
    return result;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Makes a new key file: the key is written to a fresh temporary file
// (O_EXCL, mode 0600), flushed, and then linked under the final name, which
// fails when a key file appeared meanwhile; nobody ever sees a short key.
bool createKey(const fs::path& keyFile, std::string& message) {
    const fs::path folder = keyFile.parent_path().empty() ? fs::path(".") : keyFile.parent_path();
    const FolderResult privateFolder = ensurePrivateFolder(folder);
    if (!privateFolder.ok) {
        message = privateFolder.message;
        return false;
    }
    Key key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    unsigned char tag[8];
    randombytes_buf(tag, sizeof tag);
    fs::path temp = keyFile;
    temp += ".new." + std::to_string(::getpid()) + "." + std::to_string(tag[0] | (tag[1] << 8) | (tag[2] << 16));

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = "could not create the key file " + keyFile.string() + ": " + errnoText(errno);
        return false;
    }
    int err = 0;
    if (::fchmod(fd, 0600) != 0 || !writeAll(fd, key.bytes.data(), key.bytes.size()) || ::fsync(fd) != 0)
        err = errno ? errno : EIO;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        message = "could not write the key file " + keyFile.string() + ": " + errnoText(err);
        return false;
    }
    const int linked = ::link(temp.c_str(), keyFile.c_str());
    const int linkErr = errno;
    ::unlink(temp.c_str());
    if (linked != 0 && linkErr != EEXIST) {
        message = "could not create the key file " + keyFile.string() + ": " + errnoText(linkErr);
        return false;
    }
    syncFolder(folder);
    return true;  // made now, or by someone else a moment ago: the caller reads it
}

} // namespace

FolderResult secretsFolder() {
    const FolderResult data = dataDir();
    if (!data.ok) return data;
    return ensurePrivateFolder(data.path / "secrets");
}

fs::path defaultSecretKeyPath(std::string* message) {
    const FolderResult folder = secretsFolder();
    if (!folder.ok) {
        if (message) *message = folder.message;
        return {};
    }
    return folder.path / kSecretKeyFileName;
}

SecretBoxResult protectWithKeyFile(const fs::path& keyFile, std::string_view plaintext) {
    std::string message;
    if (!sodiumReady(message)) return failure(message);
    if (keyFile.empty()) return failure("no key file was given");
    Key key;
    KeyRead read = readKey(keyFile, key, message);
    if (read == KeyRead::Missing) {
        if (!createKey(keyFile, message)) return failure(message);
        read = readKey(keyFile, key, message);
    }
    if (read != KeyRead::Ok) return failure(message);

    SecretBoxResult r;
    r.bytes.resize(kSecretBoxOverhead + plaintext.size());
    auto* out = reinterpret_cast<unsigned char*>(r.bytes.data());
    std::memcpy(out, kMagic, sizeof kMagic);
    out[sizeof kMagic] = kVersion;
    unsigned char* nonce = out + kHeader;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(plaintext.data()), plaintext.size(), nonce,
                              key.bytes.data()) != 0)
        return failure("the secrets could not be sealed");
    r.ok = true;
    return r;
}

SecretBoxResult unprotectWithKeyFile(const fs::path& keyFile, std::string_view blob) {
    std::string message;
    if (!sodiumReady(message)) return failure(message);
    if (blob.size() < kSecretBoxOverhead || std::memcmp(blob.data(), kMagic, sizeof kMagic) != 0)
        return failure("it is not a sealed secret file of this program");
    if (static_cast<unsigned char>(blob[sizeof kMagic]) != kVersion)
        return failure("it was sealed by a newer version of this program");
    if (keyFile.empty()) return failure("no key file was given");
    Key key;
    if (readKey(keyFile, key, message) != KeyRead::Ok) return failure(message);

    const auto* in = reinterpret_cast<const unsigned char*>(blob.data());
    const unsigned char* nonce = in + kHeader;
    const unsigned char* box = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t boxLength = blob.size() - kHeader - crypto_secretbox_NONCEBYTES;
    SecretBoxResult r;
    r.bytes.resize(boxLength - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(r.bytes.data()), box, boxLength, nonce,
                                   key.bytes.data()) != 0) {
        sodium_memzero(r.bytes.data(), r.bytes.size());
        return failure("it was sealed with another key or has been damaged");
    }
    r.ok = true;
    return r;
}

SecretBoxResult protect(std::string_view plaintext) {
    std::string message;
    const fs::path keyFile = defaultSecretKeyPath(&message);
    if (keyFile.empty()) return failure(message);
    return protectWithKeyFile(keyFile, plaintext);
}

SecretBoxResult unprotect(std::string_view blob) {
    std::string message;
    const fs::path keyFile = defaultSecretKeyPath(&message);
    if (keyFile.empty()) return failure(message);
    return unprotectWithKeyFile(keyFile, blob);
}

} // namespace platform
