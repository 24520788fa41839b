#pragma once
// The registry through which the document folders tell the documents core how
// to make their documents. documents/ never names SchematicDocument or
// PcbDocument: the schematic and board folders each register their makers
// once at start-up (before any document is opened or created), e.g.
//
//   DocumentKinds::setMakers(DocumentKinds::kSchematic, {
//       .fromPath  = [](const std::string& p) { return SchematicDocument::create(p); },
//       .untitled  = [](const std::string& n) { return SchematicDocument::createUntitled(n); },
//       .untitledSimulation = ...,           // same, with the simulation flag set
//       .afterOpen = [](const std::shared_ptr<Document>& d) { /* resolve footprints */ },
//   });
//
// Makers may be called on a background task (opening a file), so they must
// not touch interface state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Document;
struct SheetLink;

namespace DocumentKinds {

inline constexpr int kSchematic = 1;  // also simulations (".simxml")
inline constexpr int kBoard = 2;

struct Makers {
    // A titled document for the file, not yet loaded (untitled false). For the
    // schematic kind the simulation flag follows the path's extension.
    std::function<std::shared_ptr<Document>(const std::string& path)> fromPath;
    // An untitled document with the given display name.
    std::function<std::shared_ptr<Document>(const std::string& name)> untitled;
    // Schematic kind only: an untitled simulation document with the name.
    std::function<std::shared_ptr<Document>(const std::string& name)> untitledSimulation;
    // Optional work on the user-interface thread once a freshly opened
    // document has become a tab (board: preload 3-D models; schematic:
    // resolve footprints).
    std::function<void(const std::shared_ptr<Document>&)> afterOpen;
    // Schematic kind only: the document's items that include child sheets
    // (what Document::sheetLinks answers unless the kind overrides it).
    std::function<std::vector<SheetLink>(const Document&)> sheetLinks;
};

// Replaces the makers of a document type (kSchematic or kBoard).
void setMakers(int documentType, Makers makers);
// A copy of the makers of a type; empty functions when none are registered.
Makers makers(int documentType);
// Forgets every registered maker (tests).
void clearMakers();

} // namespace DocumentKinds
