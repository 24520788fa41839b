#include "account/SecretStore.hpp"

#include <cstdio>
#include <mutex>
#include <system_error>

#include <sodium.h>
#include <sys/stat.h>

#include "core/Digest.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/SecretBox.hpp"

namespace fs = std::filesystem;

namespace SecretStore {

namespace {

constexpr const char* kFileName = "secrets.dpapi";
constexpr const char* kAsideSuffix = ".unreadable";

struct Store {
    std::mutex mutex;
    std::map<std::string, std::string> cache;
    bool loaded = false;
    LoadState state = LoadState::NotTried;
    std::string loadMessage;
    std::string writeMessage;
    fs::path folder;  // empty: the user's data folder
};

Store& store() {
    static Store s;
    return s;
}

void wipe(std::string& s) {
    if (!s.empty()) sodium_memzero(s.data(), s.size());
    s.clear();
}

void wipe(std::map<std::string, std::string>& entries) {
    for (auto& [name, value] : entries) wipe(value);
    entries.clear();
}

// Called with the mutex held.
fs::path folderLocked(const Store& s, std::string* message = nullptr) {
    if (!s.folder.empty()) return s.folder;
    const platform::FolderResult data = platform::dataDir();
    if (!data.ok) {
        if (message) *message = data.message;
        return {};
    }
    return data.path / "secrets";
}

void ensureLoaded(Store& s) {
    if (s.loaded) return;
    s.loaded = true;
    std::string reason;
    const fs::path folder = folderLocked(s, &reason);
    if (folder.empty()) {
        s.state = LoadState::NoFile;
        std::fprintf(stderr, "[Secrets] no folder for the secret store: %s\n", reason.c_str());
        return;
    }
    const fs::path file = folder / kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        s.state = LoadState::NoFile;
        return;
    }
    platform::FileReadResult blob = platform::readFileText(file);
    platform::SecretBoxResult opened;
    if (!blob.ok)
        opened.message = "the file could not be read";
    else if (blob.text.empty()) {
        s.state = LoadState::NoFile;
        return;
    } else
        opened = platform::unprotectWithKeyFile(folder / platform::kSecretKeyFileName, blob.text);
    if (!opened.ok) {
        s.state = LoadState::Unreadable;
        s.loadMessage = "The saved secrets in " + file.string() + " could not be read: " + opened.message + ".";
        std::fprintf(stderr, "[Secrets] %s\n", s.loadMessage.c_str());
        return;
    }
    s.cache = parse(opened.bytes);
    wipe(opened.bytes);
    s.state = LoadState::Read;
}

// Writes the plaintext (an empty one removes the file). Mutex held.
bool saveLocked(Store& s, std::string& plaintext) {
    std::string reason;
    const fs::path folder = folderLocked(s, &reason);
    if (folder.empty()) {
        s.writeMessage = reason;
        return false;
    }
    const fs::path file = folder / kFileName;
    std::error_code ec;
    const fs::path aside = fs::path(file.string() + kAsideSuffix);

    if (plaintext.empty()) {
        if (s.state == LoadState::Unreadable && fs::exists(file, ec)) {
            // Nothing to store, and the unreadable file is left for a key that may come back.
            return true;
        }
        fs::remove(file, ec);
        if (fs::exists(file, ec)) {
            s.writeMessage = "could not remove " + file.string();
            return false;
        }
        return true;
    }

    const platform::FolderResult privateFolder = platform::ensurePrivateFolder(folder);
    if (!privateFolder.ok) {
        s.writeMessage = privateFolder.message;
        return false;
    }
    platform::SecretBoxResult sealed = platform::protectWithKeyFile(folder / platform::kSecretKeyFileName, plaintext);
    if (!sealed.ok) {
        s.writeMessage = "the secrets could not be sealed: " + sealed.message;
        return false;
    }
    if (s.state == LoadState::Unreadable && fs::exists(file, ec)) {
        // Keep what could not be read rather than writing over it.
        fs::rename(file, aside, ec);
        if (ec) {
            s.writeMessage = "could not move the unreadable " + file.string() + " aside: " + ec.message();
            return false;
        }
        std::fprintf(stderr, "[Secrets] the unreadable secret file was kept as %s\n", aside.c_str());
        s.state = LoadState::Read;
    }
    const platform::FileWriteResult written = platform::writeFileAtomic(file, sealed.bytes, ".tmp");
    if (!written.ok) {
        s.writeMessage = written.message;
        return false;
    }
    ::chmod(file.c_str(), 0600);
    return true;
}

} // namespace

std::map<std::string, std::string> parse(std::string_view plaintext) {
    std::map<std::string, std::string> entries;
    std::size_t start = 0;
    while (start < plaintext.size()) {
        std::size_t end = plaintext.find('\n', start);
        if (end == std::string_view::npos) end = plaintext.size();
        const std::string_view line = plaintext.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) continue;
        entries[std::string(line.substr(0, tab))] = base64Decode(line.substr(tab + 1));
    }
    return entries;
}

std::string serialize(const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [name, value] : entries) {
        if (name.empty() || value.empty()) continue;
        text += name;
        text += '\t';
        text += base64Encode(value);
        text += '\n';
    }
    return text;
}

std::string get(const std::string& name) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    ensureLoaded(s);
    const auto it = s.cache.find(name);
    return it == s.cache.end() ? std::string() : it->second;
}

bool has(const std::string& name) { return !get(name).empty(); }

bool set(const std::string& name, const std::string& value) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    ensureLoaded(s);
    std::map<std::string, std::string> snapshot = s.cache;
    if (value.empty())
        s.cache.erase(name);
    else
        s.cache[name] = value;
    if (s.cache == snapshot) {
        wipe(snapshot);
        return true;
    }
    std::string plaintext = serialize(s.cache);
    const bool saved = saveLocked(s, plaintext);
    wipe(plaintext);
    if (saved) {
        s.writeMessage.clear();
        wipe(snapshot);
        return true;
    }
    std::fprintf(stderr, "[Secrets] could not store the entry %s: %s\n", name.c_str(), s.writeMessage.c_str());
    wipe(s.cache);
    s.cache = std::move(snapshot);
    return false;
}

bool remove(const std::string& name) { return set(name, std::string()); }

std::string backendName() { return "encrypted per-user key file"; }

Status status() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    ensureLoaded(s);
    return {s.state, s.loadMessage, s.writeMessage};
}

fs::path storeDir() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return folderLocked(s);
}

fs::path storePath() {
    const fs::path folder = storeDir();
    return folder.empty() ? fs::path() : folder / kFileName;
}

void useFolder(const fs::path& folder) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    wipe(s.cache);
    s.loaded = false;
    s.state = LoadState::NotTried;
    s.loadMessage.clear();
    s.writeMessage.clear();
    s.folder = folder;
}

} // namespace SecretStore
