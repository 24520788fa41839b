#include "schematic/SchematicDocumentKind.hpp"

#include <memory>

#include "documents/DocumentKinds.hpp"
#include "documents/ProjectManager.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicDocument.hpp"

void registerSchematicDocumentKind() {
    DocumentKinds::Makers makers;
    makers.fromPath = [](const std::string& path) -> std::shared_ptr<Document> {
        return SchematicDocument::create(path);
    };
    makers.untitled = [](const std::string& name) -> std::shared_ptr<Document> {
        return std::make_shared<SchematicDocument>(name, SchematicDocument::Untitled{});
    };
    makers.untitledSimulation = [](const std::string& name) -> std::shared_ptr<Document> {
        auto doc = std::make_shared<SchematicDocument>(name, SchematicDocument::Untitled{});
        doc->simulationMode = true;
        return doc;
    };
    makers.sheetLinks = [](const Document& document) {
        std::vector<SheetLink> links;
        const auto* doc = dynamic_cast<const SchematicDocument*>(&document);
        if (!doc) return links;
        for (const PlacedComponent& c : doc->sheet.components)
            if (c.type == "HierarchicalSheet") links.push_back({c.value, c.designatorAttribute.content});
        return links;
    };
    DocumentKinds::setMakers(DocumentKinds::kSchematic, std::move(makers));

    ProjectLibraryHooks hooks;
    hooks.addLibraryFile = [](const std::string& fileName) { ProjectManager::instance().addLibraryName(fileName); };
    setProjectLibraryHooks(std::move(hooks));
}
