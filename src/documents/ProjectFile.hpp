#pragma once
// The ".prjxml" project file: the atomic write of the file, the ERC block,
// the path rules and the containment rules for the folders a project file
// names. Loading and saving themselves are ProjectManager::loadProject and
// ProjectManager::saveProject.
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "design/ErcSettings.hpp"

// Writes the document (tab indentation, default declaration, UTF-8 without a
// byte-order mark) to "<target>.saving" and renames that over the target. A
// symbolic link target has the file it points to replaced; an existing
// target keeps its permission bits. On any failure the old file stays as it
// was, the temporary file is removed, false is returned and *error (when
// given) says "could not write ..." or "could not replace ...".
bool writeProjectFileAtomically(const std::filesystem::path& target, const pugi::xml_document& document,
                                std::string* error = nullptr);

// The exact text writeProjectFileAtomically stores for a document.
std::string projectFileText(const pugi::xml_document& document);

// The ERC element: a null element gives the defaults.
ErcSettings readErcSettingsXml(const pugi::xml_node& element);
void writeErcSettingsXml(pugi::xml_node element, const ErcSettings& settings);
// "error" 2, "warning" 1, "ignore" 0 (exact, lower case); false otherwise,
// leaving `level` alone.
bool parseErcLevel(const std::string& text, int& level);

// A path read from a project file: joined to the project folder unless
// absolute ('/' and '\' both separate), in lexically normal form.
std::string resolveProjectFilePath(const std::string& text, const std::string& folder);

// A path as a project file stores it: relative to the project folder (both
// made weakly canonical first), or the path itself when no relative form
// exists.
std::string projectRelativeText(const std::string& path, const std::string& folder);

// True when a folder or file named in a project file (relative to the
// project folder) stays inside that folder: not absolute, and its lexically
// normal form does not climb out with "..". Decided on path components, so
// a name such as "..lib" is an ordinary name.
bool staysInsideProjectFolder(const std::string& text);

// True when `path` lies inside `folder` or is that folder, compared on the
// components of their weakly canonical forms.
bool pathIsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);
