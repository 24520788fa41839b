#pragma once
// Turning a footprint's 3-D model reference into a model file on this
// machine. A reference starts with a KiCad path variable ("${KIPRJMOD}/x.step",
// "${KICAD9_3DMODEL_DIR}/Package_SO.3dshapes/SOIC-8.wrl"), is relative to
// the footprint, or names a file by itself. Files are searched for, never
// fetched.
//
// References come from library files, so they never step out of the folders
// searched: a reference with a ".." element is refused, and an absolute one
// (or one with a drive letter or a network root) is looked for by its file
// name only.
#include <functional>
#include <string>
#include <vector>

class KicadLibraryStore;

namespace Kicad3dModels {

struct SearchContext {
    std::string footprintSourcePath;  // the footprint's file (or folder); may be empty
    std::vector<std::string> projectFolders;
    std::vector<std::string> libraryFolders;
    std::string userModelsFolder;                 // "3dmodels" in the user's data folder
    std::vector<std::string> systemModelFolders;  // installed KiCad model folders
    std::vector<std::string> shapeFolders;        // "*.3dshapes" folders directly in the two above
};

struct Resolution {
    std::string resolved;            // empty: nothing found
    std::vector<std::string> tried;  // every distinct candidate looked at, in order
};

struct ReferenceParts {
    std::string variable;  // the name inside "${...}" or "$(...)"; empty when none
    std::string rest;      // the text after it, leading '/' removed
};

// '\' becomes '/', then a leading "${NAME}" or "$(NAME)" is split off.
ReferenceParts splitModelReference(const std::string& reference);

// "Package_SO.3dshapes/SOIC-8.wrl" when the reference's folder is a
// ".3dshapes" folder (any case); empty otherwise.
std::string shapesRelativePath(const std::string& rest);

// The candidate, then for a .wrl, .step or .stp file (any case) the same path
// ending in .step, .stp, .STEP and .STP, each when it differs.
std::vector<std::string> fileVariants(const std::string& candidate);

// The resolved model file or an empty text. Remembers results per
// {document, footprint file, reference}: a found file while it exists, a miss
// for 2 seconds. Any thread.
std::string resolve(const std::string& reference, const std::string& footprintSourcePath,
                    const std::string& documentPath);

using ContextBuilder = std::function<SearchContext(const std::string& footprintSourcePath,
                                                   const std::string& documentPath)>;
// resolve with the context made by `build` (the same process-wide cache).
std::string resolveWith(const std::string& reference, const std::string& footprintSourcePath,
                        const std::string& documentPath, const ContextBuilder& build);

// The context from the open projects and the process-wide library store; the
// user models folder is "3dmodels" in the store's data folder.
SearchContext buildSearchContext(const std::string& footprintSourcePath, const std::string& documentPath);
// The same with a given store.
SearchContext buildSearchContext(const std::string& footprintSourcePath, const std::string& documentPath,
                                 KicadLibraryStore& store);

// The installed KiCad model folders when DRAVOLENT_USE_INSTALLED_KICAD asks
// for them (set, not empty, not starting with '0'); else none.
std::vector<std::string> systemModelFolders();

// The ".3dshapes" folders directly inside the user models folder and the
// system folders; rebuilt when those folders change or after 60 seconds.
std::vector<std::string> shapeFolders(const std::string& userModelsFolder,
                                      const std::vector<std::string>& systemFolders);

Resolution resolveInContext(const std::string& reference, const SearchContext& context);

// The source file of the footprint the store finds for the name (or for the
// part after its first colon); empty when none.
std::string footprintSourcePath(const std::string& footprintName);
std::string footprintSourcePath(const std::string& footprintName, KicadLibraryStore& store);

} // namespace Kicad3dModels
