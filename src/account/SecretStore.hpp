#pragma once
// The per-user secret store: small named secrets (sign-in token, AI provider
// keys, part-catalogue keys) kept in one sealed file, secrets.dpapi, in the
// private folder "secrets" of the user's data folder, beside the key file
// that seals it (platform/SecretBox.hpp).
//
// The file holds exactly one sealed blob. Its plaintext is UTF-8 lines, each
// ended by "\n", one per entry in ascending byte order of the names: the
// name, a tab, and the value in standard Base64 (padded, no line breaks).
// Only entries with a non-empty name and value are written; an empty value
// means "no entry".
//
// One process-wide cache behind one mutex; the file is read at most once per
// process (at the first get, has, set or remove) and rewritten whole, through
// an atomic replace, on every change. A file that is missing reads as an
// empty store. A file that cannot be opened (damaged, sealed with another
// key, key file refused) also gives an empty store, is never changed by
// reading, and is moved aside to secrets.dpapi.unreadable before the first
// change of this run replaces it; status() tells why it could not be read.
// Values are never written to any log.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace SecretStore {

// Entry names of the user configuration.
inline constexpr const char* kAccountToken = "account.token";
inline constexpr const char* kAiKey = "ai.key";
inline constexpr const char* kAiFastKey = "ai.fast_key";
inline constexpr const char* kAiProviderKeyPrefix = "ai.provider_keys.";

// The value stored under name, or an empty string.
std::string get(const std::string& name);
bool has(const std::string& name);
// Stores the value (an empty value deletes the entry) and rewrites the file.
// True on success, also when nothing changed. On failure the store answers
// as before the call and the previous file stays in place.
bool set(const std::string& name, const std::string& value);
bool remove(const std::string& name);

// How the keys are kept, for texts such as "Keys are kept in the %s ...".
std::string backendName();

enum class LoadState { NotTried, NoFile, Read, Unreadable };

struct Status {
    LoadState state = LoadState::NotTried;
    // Unreadable: "The saved secrets in <path> could not be read: <reason>."
    std::string loadMessage;
    // The reason the last change could not be stored; empty after a success.
    std::string writeMessage;
};
// Loads the file first when this process has not tried yet.
Status status();

// <storeDir()>/secrets.dpapi, and the folder holding it and its key file;
// empty when no data folder can be had.
std::filesystem::path storePath();
std::filesystem::path storeDir();

// Points the process-wide store at another folder (the key file is looked
// for there too) and forgets what was loaded; an empty path goes back to the
// user's data folder. For tests and tools.
void useFolder(const std::filesystem::path& folder);

// The plaintext form. parse skips lines without a tab or starting with one;
// a later line wins over an earlier one of the same name; each value decodes
// up to its first character outside the Base64 alphabet.
std::map<std::string, std::string> parse(std::string_view plaintext);
std::string serialize(const std::map<std::string, std::string>& entries);

} // namespace SecretStore
