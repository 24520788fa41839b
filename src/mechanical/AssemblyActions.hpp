#pragma once
// What the program does around the open multi-board assembly: the body of
// the open-assembly job, creating a new assembly (for the active project or
// stand-alone), closing it, and opening by itself the assembly that a newly
// active project names. The GUI manager keeps an AssemblyFollowState and
// calls these on the interface thread; the assembly itself is OpenAssembly's.
#include <functional>
#include <string>

#include "documents/DocumentManager.hpp"
#include "documents/ProjectOpening.hpp"

struct AssemblyFollowState {
    // Key of the active project whose assembly was last looked at.
    std::string followedProjectKey;
    // Whether the multi-board Assembly view is shown: set when the person
    // opens or creates an assembly, cleared when it is closed.
    bool assemblyViewShown = false;
};

namespace AssemblyActions {

using SaveDialog = std::function<std::string(const DocumentManager::SaveDialogRequest&)>;
using OpenInBackground = std::function<void(const std::string& path)>;

// "Opening Assembly: " and the file name.
std::string openAssemblyTitle(const std::string& path);

// The open-assembly job: opens the file (error toast "Could not open the
// assembly" on failure), opens the projects of its boards and its own
// project, settles the active project (the one active before stays active;
// with none, the assembly's own project, else the first board's loaded
// project), posts "Opened assembly ...", warns about boards whose project is
// missing, and shows the Assembly view. True when the assembly opened.
bool openAssembly(AssemblyFollowState& state, const std::string& path,
                  const ProjectOpening::SetCurrentProject& setCurrentProject);

// New assembly: with an active project that names an existing assembly,
// that one is opened instead (through openInBackground); with an active
// project, asks for the file and creates the project's assembly; without
// one, asks for the file and creates a stand-alone assembly. True when an
// assembly was created.
bool newAssembly(AssemblyFollowState& state, const SaveDialog& saveDialog, const OpenInBackground& openInBackground);

// Closes the open assembly ("Closed assembly <name> (its projects stay
// open)") and hides the Assembly view; nothing when none is open.
void closeAssembly(AssemblyFollowState& state);

// Once per frame: when another project became active, opens the assembly
// that project names, unless that is open already or a stand-alone
// assembly the person opened is open. Failures are not retried until
// another project becomes active.
void followProjectAssembly(AssemblyFollowState& state);

} // namespace AssemblyActions
