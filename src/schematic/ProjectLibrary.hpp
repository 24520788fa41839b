#pragma once
// Saving design files atomically, and copying the library files a design
// uses into the active project's library folder ("lib/<file name>").
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

// Writes the XML document (tab indentation, UTF-8 with the declaration) to
// "<target>.saving" and renames it over the target; a symbolic link target
// has the file it points to replaced and stays a link. On failure the old
// file is untouched, false is returned and *error (when given) says why.
bool writeXmlFileAtomically(const std::filesystem::path& target, const pugi::xml_document& doc,
                            std::string* error = nullptr);

// Parses an XML file with the parser's default options. A folder, pipe or
// device is refused before parsing: the parser would size it as a huge file
// or wait on it. On failure false is returned and *error (when given) holds
// "could not read <path>: ..." or the parser's own description.
bool loadXmlFile(const std::filesystem::path& path, pugi::xml_document& doc, std::string* error = nullptr);

// The text writeXmlFileAtomically stores for a document.
std::string xmlDocumentText(const pugi::xml_document& doc);

// What the project library code needs of the open project. The project code
// connects these at start-up (active project folder, its library folder, and
// adding a file name to the project's library list, which saves the project).
// Unconnected, there is no active project: nothing is localised or resolved.
struct ProjectLibraryHooks {
    std::function<std::string()> projectFolder;                  // empty: no project
    std::function<std::filesystem::path()> libraryFolder;        // empty: no project
    std::function<void(const std::string& fileName)> addLibraryFile;
    // Folders whose files may be copied into the project besides the project
    // folder itself: the user's library folders and the library cache.
    std::function<std::vector<std::filesystem::path>()> libraryRoots;
};

// Replaces the hooks; members left empty keep their defaults.
void setProjectLibraryHooks(ProjectLibraryHooks hooks);
void resetProjectLibraryHooks();

std::string activeProjectFolder();
std::filesystem::path activeLibraryFolder();
void registerProjectLibraryFile(const std::string& fileName);
std::vector<std::filesystem::path> projectLibrarySourceRoots();

// True for "lib/..." and "lib\..." references (already in the project).
bool isProjectLibraryReference(const std::string& reference);
// The part after the last '/' or '\'.
std::string referenceFileName(const std::string& reference);
// Absolute in the sense of the design files: a root ('/' or '\'), a network
// root, or a drive letter, colon and separator.
bool isAbsoluteReference(const std::string& reference);

// Copies the referenced file into the library folder and returns
// "lib/<file name>", or returns the reference unchanged (see the source for
// the cases). Only files inside the project folder or a library root are
// copied, and a different file of the same name already in the library
// folder is never overwritten; both are reported as warnings.
std::string localizeToProjectLibrary(const std::string& reference, const std::filesystem::path& libraryFolder);
