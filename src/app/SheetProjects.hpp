#pragma once
// Which project a sheet belongs to and which boards a schematic-to-board
// update can target, decided on path components (a project in ".../Proj"
// never claims a sheet in ".../Proj2"); and where an opened file goes.
#include <string>
#include <vector>

// The first project file (in the given order) whose folder holds the sheet,
// at any depth. A leading "~" of either path stands for the home folder;
// both are compared in lexically normal form. Empty when none claims it or
// the sheet path is empty.
std::string projectClaimingSheet(const std::string& sheetPath, const std::vector<std::string>& projectFiles);

// The board files a project file lists (every "File" under "PCBs" under the
// root "DravolentProject"), each joined to the project's folder and
// normalised; empty when the file cannot be read.
std::vector<std::string> boardsOfProjectFile(const std::string& projectFile);

struct UpdateTargets {
    std::string projectPath;          // the project claiming the sheet, or empty
    std::vector<std::string> boards;  // boards offered for the update
};

// The boards offered by Tools > Update Schematic to PCB for the active
// document's path: those listed by the claiming project's file when that
// project is not the shell's open one, else the active project's boards.
UpdateTargets updateTargets(const std::string& activeDocumentPath, const std::vector<std::string>& openProjects,
                            const std::string& openProjectPath, const std::vector<std::string>& activePcbFiles);

// The first ".prjxml" file of a folder (by name, so the choice is stable);
// empty when there is none or the folder cannot be listed.
std::string firstProjectFileIn(const std::string& folder);

// True when the sheet lies inside the folder of the project file (both with
// "~" expanded, compared on components).
bool sheetInsideProject(const std::string& sheetPath, const std::string& projectFile);

// Where a file chosen in File > Open File goes: a project or an assembly
// opens in the background, anything else joins the document open queue.
// The extension test is exact (".PRJXML" is not a project).
enum class OpenedFileRoute { Document, Project, Assembly };
OpenedFileRoute routeForOpenedFile(const std::string& absolutePath);
