#include "fabrication/SchematicPdfExport.hpp"

SchematicPdfResult exportSchematicPdf(const std::vector<std::shared_ptr<SchematicDocument>>&, const std::string&) {
    return {false, "The schematic PDF writer is not built into this version yet."};
}
