#pragma once
// Sealing small secrets for the current user: authenticated encryption
// (libsodium's secret box, XSalsa20-Poly1305) under a 32-byte key kept in a
// file that only this user can read.
//
// The key file lives in the private folder "secrets" of the data folder
// (see AppPaths.hpp): <data>/secrets/secretbox.key. protect() makes it on
// first use (random bytes, mode 0600, published only when complete, never
// over an existing file). A key file is used only when it is a regular file
// (not a symbolic link) of exactly 32 bytes owned by this user with no group
// or other access; any other key file is refused and left as it is.
//
// A sealed blob is "DVSB", a version byte (1), a 24-byte random nonce and
// the secret box (16-byte tag, then the ciphertext): 45 bytes more than the
// plaintext. Messages never contain key or plaintext bytes.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/AppPaths.hpp"

namespace platform {

inline constexpr const char* kSecretKeyFileName = "secretbox.key";
inline constexpr std::size_t kSecretKeyBytes = 32;
inline constexpr std::size_t kSecretBoxOverhead = 45;

struct SecretBoxResult {
    bool ok = false;
    std::string bytes;    // protect: the sealed blob; unprotect: the plaintext
    std::string message;  // why it failed
};

// The private folder for the key file and the secret store: "secrets" in
// the data folder, made on demand with mode 0700.
FolderResult secretsFolder();
// <secretsFolder()>/secretbox.key; empty (with the reason) when the folder
// cannot be had.
std::filesystem::path defaultSecretKeyPath(std::string* message = nullptr);

// Seals with the user's key, making the key file when it does not exist.
SecretBoxResult protect(std::string_view plaintext);
// Opens a blob sealed by protect(). Never makes a key file.
SecretBoxResult unprotect(std::string_view blob);

// The same with an explicit key file (its folder is made private first when
// protect has to create the key).
SecretBoxResult protectWithKeyFile(const std::filesystem::path& keyFile, std::string_view plaintext);
SecretBoxResult unprotectWithKeyFile(const std::filesystem::path& keyFile, std::string_view blob);

} // namespace platform
