#include "documents/Document.hpp"

#include "documents/DocumentKinds.hpp"

#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

Document::Document(const std::string& pathOrName, bool isUntitled)
    : path(isUntitled ? std::string() : pathOrName),
      displayName(isUntitled ? pathOrName : documentFileName(pathOrName)),
      untitled(isUntitled)
{
}

Document::~Document() = default;

bool Document::saveAs(const std::string& newPath)
{
    path = newPath;
    displayName = documentFileName(newPath);
    untitled = false;
    return save();
}

void Document::setModified(bool value)
{
    ++changeCount;
    modified = value;
}

bool Document::saveCopy(const std::string& target)
{
    (void)target;
    return false;
}

std::vector<SheetLink> Document::sheetLinks() const
{
    const auto links = DocumentKinds::makers(documentType()).sheetLinks;
    return links ? links(*this) : std::vector<SheetLink>{};
}

bool Document::loadFrom(const std::string& otherPath)
{
    const std::string ownPath = path;
    const std::string ownName = displayName;
    const bool ownUntitled = untitled;
    path = otherPath;
    untitled = false;
    bool ok = false;
    try {
        ok = load();
    } catch (const std::exception&) {
        ok = false;
    } catch (...) {
        ok = false;
    }
    path = ownPath;
    displayName = ownName;
    untitled = ownUntitled;
    if (ok) {
        setModified(true);
        recoveryPath = otherPath;
        recoveryChangeCount = changeCount;
    }
    return ok;
}

void Document::discardRecoveryCopies()
{
    std::error_code ec;
    if (!recoveryPath.empty())
        fs::remove(fs::path(recoveryPath), ec);
    if (!path.empty())
        fs::remove(fs::path(path + ".autosave"), ec);
    recoveryPath.clear();
    recoveryChangeCount = 0;
}

std::string documentFileName(const std::string& path)
{
    std::string rest = path;
    // A drive ("C:") is a root name, not part of the file name.
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0])))
        rest.erase(0, 2);
    const auto cut = rest.find_last_of("/\\");
    return cut == std::string::npos ? rest : rest.substr(cut + 1);
}

std::string documentExtension(const std::string& path)
{
    const std::string file = documentFileName(path);
    if (file == "." || file == "..")
        return {};
    const auto dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return file.substr(dot);
}

bool hasSimulationExtension(const std::string& path)
{
    std::string ext = documentExtension(path);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".simxml";
}
