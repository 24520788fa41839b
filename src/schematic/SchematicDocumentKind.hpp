#pragma once
// Registers the schematic document kind with the documents core: how a
// ".schxml" / ".simxml" file or an untitled schematic becomes a
// SchematicDocument, and which of its items include child sheets. Library
// files copied into a project when a schematic is saved join that project's
// library list. Call once at start-up, before any document is opened.
void registerSchematicDocumentKind();
