#pragma once
// The multi-board assembly open in the program (a ".asmxml" file with the
// root DravolentAssembly). One per process; every call takes its lock.
#include <mutex>
#include <string>
#include <vector>

namespace AIAssembly {

struct Board {
    std::string id;
    std::string name;
    std::string project;  // project file as written (may be relative)
    std::string board;    // board file as written
    std::string what;
    std::string pinout;
};

struct Assembly {
    std::string name;
    std::string project;  // the assembly's own project, as written
    std::vector<Board> boards;
    std::size_t connectionCount = 0;
};

} // namespace AIAssembly

class OpenAssembly {
public:
    static OpenAssembly& instance();

    bool isOpen() const;
    // The open assembly file; empty when none is open.
    std::string filePath() const;
    // Reads the file and makes it the open assembly. On failure the open
    // assembly stays and `error` says why.
    bool open(const std::string& path, std::string& error);
    void close();
    AIAssembly::Assembly snapshot() const;

private:
    mutable std::mutex mutex_;
    bool open_ = false;
    std::string path_;
    AIAssembly::Assembly assembly_;
};
