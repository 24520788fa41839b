#pragma once
// The multi-board assembly model and its ".asmxml" file (root element
// DravolentAssembly): which boards make up a product (PCBs of a project,
// boards of other projects, boards bought rather than designed) and how
// they are wired to each other; with the rules by which the file's path
// texts become files.
//
// File form:
//   <DravolentAssembly version="2" name="Drone" project="drone.prjxml">
//     <Boards>
//       <Board id="B1" name="Main" pcb="main.pcbxml" level="L1"/>
//       <Board id="B2" name="Power" project="power/power.prjxml"/>
//       <Board id="B3" name="Pi" what="Raspberry Pi 4" pinout="rpi-40"/>
//     </Boards>
//     <Connections>
//       <Connection id="X1" kind="cable" a="B1:J3" b="B2:J1" family="" why=""/>
//     </Connections>
//   </DravolentAssembly>
// Elements and attributes this build does not interpret are not kept.
#include <string>
#include <vector>

namespace AIAssembly {

struct BoardEntry {
    std::string id;       // "B1", "B2", ... when the program makes it
    std::string name;     // display name
    std::string project;  // the board's own project file as written; empty for a PCB of the assembly's project
    std::string what;     // for a board not designed here: what it is
    std::string pinout;   // the board's pinout (a published one such as "rpi-40"), may be empty
    std::string pcb;      // the board file as written, relative to the board's project folder or absolute
    std::string level;    // level of the project's board stack the board sits on; may be empty

    // Neither a project nor a board file: a bought board, a module.
    bool notDesignedHere() const { return project.empty() && pcb.empty(); }
};

struct Connection {
    std::string id;           // "X1", "X2", ...
    int kind = 1;             // 0 direct, 1 cable, 2 wire
    std::string a;            // board id ":" connector ref
    std::string b;
    std::string family;
    std::string why;
};

struct Assembly {
    std::string name;
    std::string project;  // the project the assembly belongs to, relative to the assembly file or absolute
    std::vector<BoardEntry> boards;
    std::vector<Connection> connections;
};

// True when the entry names neither a project nor a board file.
bool boardIsNotDesignedHere(const BoardEntry& board);

// Reads the file. False with "cannot read <file>: <reason>" or
// "<file> is not a Dravolent assembly".
bool readFile(const std::string& file, Assembly& model, std::string& message);

// Writes the model through "<file>.tmp", which then replaces the file; the
// version attribute is "2" with a project and "1" without. False with a
// message beginning "cannot write " or "cannot replace ".
bool writeFile(const std::string& file, const Assembly& model, std::string& message);

// The text of the file writeFile stores.
std::string fileText(const Assembly& model);

// A path text of the file taken against the assembly file's folder (an
// absolute text stays), lexically normal; empty for an empty text. '\'
// counts as a separator.
std::string resolveAgainstFile(const std::string& assemblyFile, const std::string& text);

// The target written relative to the assembly file's folder when it is
// absolute and a relative form exists; otherwise its lexically normal form.
std::string makeRelative(const std::string& assemblyFile, const std::string& target);

// The project text that names a board's project: its own, else the
// assembly's for a board designed here; empty for a board not designed here.
std::string boardProjectRef(const Assembly& model, const BoardEntry& board);

// boardProjectRef resolved against the assembly file; empty when none.
std::string boardProjectFile(const std::string& assemblyFile, const Assembly& model, const BoardEntry& board);

// The board's pcb text joined to its project file's folder (kept when
// absolute), lexically normal; empty without a pcb or a project file.
std::string boardPcbFile(const std::string& assemblyFile, const Assembly& model, const BoardEntry& board);

// "B" followed by the smallest number not yet a board id.
std::string newBoardId(const Assembly& model);

// The assembly file a project belongs to: the one its project file names in
// its Assembly element when that file exists; otherwise the first
// ".asmxml" (by name) in the project's folder, its parent or the folder
// above that whose boards name this project. Empty when there is none.
std::string findAssemblyOfProject(const std::string& projectFile);

} // namespace AIAssembly

// The weakly canonical form of a path (what exists resolved through the
// file system, the rest normalised), the lexically normal form when the
// file system cannot be asked; empty for an empty text. Equal texts are the
// same project or board file.
std::string canonicalPathText(const std::string& path);

// Whether two board references name the same file: equal lexically normal
// forms ('\' and '/' alike), or the same file name where one of them has no
// folder part.
bool samePcbFile(const std::string& a, const std::string& b);
