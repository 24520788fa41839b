#pragma once
// A document kind for the project and recovery tests: its file is the text
// "TEXTDOC\n" followed by its content; content lines "sheet <value> <label>"
// are its hierarchical sheet items. Registered for both kinds through
// DocumentKinds, like the real schematic and board documents.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "documents/DocumentKinds.hpp"
#include "documents/DocumentNotices.hpp"
#include "support/TestSupport.hpp"

class TextDocument : public Document {
public:
    TextDocument(const std::string& pathOrName, bool isUntitled, int type, bool simulation)
        : Document(pathOrName, isUntitled), type_(type), simulation_(simulation) {}

    static constexpr const char* kMagic = "TEXTDOC\n";

    bool load() override
    {
        if (path.empty())
            return false;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return false;
        const std::string text = dvtest::readFile(path);
        if (text.rfind(kMagic, 0) != 0)
            return false;
        content = text.substr(std::string(kMagic).size());
        modified = false;
        untitled = false;
        displayName = documentFileName(path);
        ++changeCount;
        return true;
    }
    bool save() override
    {
        if (untitled || path.empty() || failWrites)
            return false;
        if (!write(path))
            return false;
        modified = false;
        ++changeCount;
        discardRecoveryCopies();
        return true;
    }
    bool saveCopy(const std::string& target) override { return !failWrites && write(target); }
    int documentType() const override { return type_; }
    bool isSimulation() const override { return simulation_; }

    std::vector<SheetLink> sheetLinks() const override
    {
        std::vector<SheetLink> links;
        std::istringstream in(content);
        std::string word;
        while (in >> word)
            if (word == "sheet") {
                SheetLink l;
                in >> l.value >> l.label;
                links.push_back(l);
            }
        return links;
    }

    // An edit: new content, marked modified as the command history does.
    void edit(const std::string& text)
    {
        content = text;
        setModified(true);
    }

    std::string content;
    bool failWrites = false;

private:
    bool write(const std::string& target) const
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::is_directory(target, ec))
            return false;
        dvtest::writeFile(target, kMagic + content);
        return dvtest::readFile(target) == kMagic + content;
    }

    int type_;
    bool simulation_;
};

inline void registerTextDocuments()
{
    DocumentKinds::setMakers(
        DocumentKinds::kSchematic,
        {.fromPath = [](const std::string& p) -> std::shared_ptr<Document> {
             return std::make_shared<TextDocument>(p, false, 1, hasSimulationExtension(p));
         },
         .untitled = [](const std::string& n) -> std::shared_ptr<Document> {
             return std::make_shared<TextDocument>(n, true, 1, false);
         },
         .untitledSimulation = [](const std::string& n) -> std::shared_ptr<Document> {
             return std::make_shared<TextDocument>(n, true, 1, true);
         },
         .afterOpen = {},
             .sheetLinks = {}});
    DocumentKinds::setMakers(
        DocumentKinds::kBoard,
        {.fromPath = [](const std::string& p) -> std::shared_ptr<Document> {
             return std::make_shared<TextDocument>(p, false, 2, false);
         },
         .untitled = [](const std::string& n) -> std::shared_ptr<Document> {
             return std::make_shared<TextDocument>(n, true, 2, false);
         },
         .untitledSimulation = {},
         .afterOpen = {},
             .sheetLinks = {}});
}

inline std::string textDocumentFile(const std::string& content) { return TextDocument::kMagic + content; }

inline TextDocument& asText(const std::shared_ptr<Document>& d) { return static_cast<TextDocument&>(*d); }
