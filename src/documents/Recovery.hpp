#pragma once
// Recovery copies: where they are written, how they are named, listed and
// shown. A document with a file gets "<file>.autosave" beside it; an
// untitled drawing gets a copy in the recovery folder, which lies in the
// user's own data folder (never a shared temporary folder). The document
// manager's auto-save pass and recovery operations use these.
#include <filesystem>
#include <string>
#include <vector>

// "recovery" in the user's data folder (see platform::dataDir); empty when
// the user has no data folder. Not created here.
std::filesystem::path recoveryFolder();

// Local time "%Y%m%d-%H%M%S", "-", and a process-wide counter from 1, so two
// stamps never repeat within a run.
std::string recoveryStamp();

// The display name with every byte other than an ASCII letter, digit or "-"
// made "_" ("untitled" when empty), "-", the stamp and the extension, in the
// recovery folder. Empty when there is no recovery folder.
std::filesystem::path recoveryCopyPath(const std::string& displayName, const std::string& extension,
                                       const std::string& stamp);

// The path with ".autosave" appended to its last component.
std::string autosavePath(const std::string& path);

// The copies (".pcbxml", ".schxml", ".simxml" regular files that are not
// empty) in the recovery folder, newest first.
std::vector<std::string> listRecoveryCopies();

// The name shown for a copy: its stem with the stamp (up to three "-" parts)
// cut off and "_" shown as a space; "Untitled" when nothing is left.
std::string recoveryDisplayName(const std::string& path);

// The file's modification time, local, "%H:%M, %d %b %Y"; empty when unreadable.
std::string fileTimeText(const std::string& path);

// True when path + ".autosave" is a regular file that is not empty and is
// newer than the document's file (or the file is missing or its time cannot
// be read).
bool hasNewerAutosave(const std::string& path);

// The extension a document kind is saved with: ".simxml" (simulation),
// ".pcbxml" (board, type 2), ".schxml" otherwise.
std::string documentKindExtension(int documentType, bool simulation);
