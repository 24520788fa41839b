#pragma once
// The multi-board assembly open in the program. One per process; at most one
// assembly is open at a time. Every operation takes the store's lock only to
// copy fields in or out: files are read and written, and projects opened,
// outside it. The lock is not recursive, and nothing here calls back into
// the store while holding it.
#include <mutex>
#include <string>

#include "mechanical/AssemblyFile.hpp"

class OpenAssembly {
public:
    static OpenAssembly& instance();

    bool isOpen() const;
    // The open assembly file; empty when none is open.
    std::string filePath() const;
    // A copy of the open assembly (an empty one when none is open).
    AIAssembly::Assembly snapshot() const;
    // Raised by one by every open, create and close.
    int revision() const;

    // The assembly's own project file, resolved against the assembly file;
    // empty for an assembly of separate projects or when none is open.
    std::string projectFile() const;
    // A board's project file (its own, else the assembly's); empty for a
    // board not designed here.
    std::string boardProjectFile(const AIAssembly::BoardEntry& board) const;
    // A board's board file, relative texts taken against its project's folder.
    std::string boardPcbFile(const AIAssembly::BoardEntry& board) const;
    // Whether the board's project is among the projects open in the project
    // manager (asked after the store's lock is released).
    bool boardProjectIsOpen(const AIAssembly::BoardEntry& board) const;

    // Names under which the project panel and the project jobs ask the same.
    std::string projectPath() const { return projectFile(); }
    std::string boardProjectPath(const AIAssembly::BoardEntry& board) const { return boardProjectFile(board); }
    std::string boardPcbPath(const AIAssembly::BoardEntry& board) const { return boardPcbFile(board); }

    // Reads the file and makes it the open assembly, replacing any open one.
    // On failure the open assembly stays and `message` says why.
    bool open(const std::string& path, std::string& message);
    // No assembly is open afterwards. Writes nothing, closes no project.
    void close();

    // A new assembly of separate projects named `name` (the file's stem when
    // empty), with one first board for `firstProject` when one is given;
    // written and opened. False with the writer's message.
    bool create(const std::string& path, const std::string& name, const std::string& firstProject,
                std::string& message);
    // A new assembly of one project whose boards (B1, B2, ...) are the
    // project's board files in its order, named after the stack levels that
    // hold them when those have names. The project records the assembly
    // file (in the project manager when open, else in its file); then the
    // assembly is opened. False with a reason ("the project could not be
    // written" when an open project did not take the record).
    bool createFromProject(const std::string& projectFile, const std::string& path, const std::string& name,
                           std::string& message);
    bool createForProject(const std::string& projectKey, const std::string& path, const std::string& name,
                          std::string& message) {
        return createFromProject(projectKey, path, name, message);
    }

    // Loads every project of the open assembly's boards that is not open yet
    // and exists; returns how many loaded. Problems go into `message`
    // ("<project> is missing", "<project> could not be opened", joined by
    // "; "; "no assembly is open" when none is). The project active before
    // is made active again when at least one project was loaded.
    int openBoardProjects(std::string& message);

private:
    mutable std::mutex mutex_;
    std::string path_;
    AIAssembly::Assembly model_;
    int revision_ = 0;
};

// The key of the open project that is the same file as `path` (compared by
// canonicalPathText), in the project manager's opening order; empty when
// none is.
std::string openProjectKeyOf(const std::string& path);
