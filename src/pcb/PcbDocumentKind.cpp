#include "pcb/PcbDocumentKind.hpp"

#include <memory>

#include "documents/DocumentKinds.hpp"
#include "pcb/PcbDocument.hpp"

void registerPcbDocumentKind() {
    DocumentKinds::Makers makers;
    makers.fromPath = [](const std::string& path) -> std::shared_ptr<Document> {
        return std::make_shared<PcbDocument>(path, false);
    };
    makers.untitled = [](const std::string& name) -> std::shared_ptr<Document> {
        return std::make_shared<PcbDocument>(name, true);
    };
    makers.afterOpen = [](const std::shared_ptr<Document>& doc) {
        if (auto board = std::dynamic_pointer_cast<PcbDocument>(doc)) board->preloadModels();
    };
    DocumentKinds::setMakers(DocumentKinds::kBoard, std::move(makers));
}
