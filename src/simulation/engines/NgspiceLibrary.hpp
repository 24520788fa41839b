#pragma once
// The ngspice shared library, loaded at run time and bound to the five entry
// points the in-process engine calls, plus the XSPICE code models it loads.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <ngspice/sharedspice.h>

#include "platform/DynamicLibrary.hpp"

class NgspiceLibrary {
public:
    using InitFn = int (*)(SendChar*, SendStat*, ControlledExit*, SendData*, SendInitData*, BGThreadRunning*,
                           void*);
    using CircFn = int (*)(char**);
    using CommandFn = int (*)(char*);
    using RunningFn = bool (*)();
    using VecInfoFn = pvector_info (*)(char*);

    // Shown when no candidate loads.
    static constexpr const char* kNotFoundText =
        "libngspice not found in any search path. Install the shared library (e.g. 'sudo apt install "
        "libngspice0') or select the ngspice (CLI) engine in Preferences > Simulation.";

    // Library files tried after the extra paths: beside the program first,
    // then the system's library search by file name.
    static std::vector<std::string> defaultCandidates();

    NgspiceLibrary() : candidates(defaultCandidates()) {}
    explicit NgspiceLibrary(std::vector<std::string> builtinCandidates) : candidates(std::move(builtinCandidates)) {}
    NgspiceLibrary(const NgspiceLibrary&) = delete;
    NgspiceLibrary& operator=(const NgspiceLibrary&) = delete;

    // Loads the first candidate (extra paths first) and binds the five entry
    // points. True at once when already loaded.
    bool load(const std::vector<std::string>& extraPaths = {});
    // Frees the library and clears the entry points; loadError stays.
    void unload();
    bool isLoaded() const { return module.isOpen(); }

    // Loads one library file; false with loadError set when it does not load.
    bool openModule(const std::string& path);
    // Looks up one exported function; false with loadError set when missing.
    template <class F>
    bool bindEntry(const char* name, F& entry) {
        entry = module.function<F>(name);
        if (!entry) loadError = std::string("dlsym: ") + name;
        return entry != nullptr;
    }

    InitFn ngSpice_Init = nullptr;
    CircFn ngSpice_Circ = nullptr;
    CommandFn ngSpice_Command = nullptr;
    RunningFn ngSpice_running = nullptr;
    VecInfoFn ngGet_Vec_Info = nullptr;
    platform::DynamicLibrary module;
    std::string loadError;

    // Built-in candidates in search order (tests point these elsewhere).
    std::vector<std::string> candidates;
};

// The folder of the running program file; the working folder when that
// cannot be read; empty when neither can.
std::filesystem::path programFolder();

// Folders that may hold the delivered code models, in search order: the
// folder "ngspice" beside the program, then the system's ngspice folder.
std::vector<std::filesystem::path> defaultCodeModelFolders();

// The first of the folders that holds at least one code-model file; empty
// when none does.
std::filesystem::path findCodeModelFolder(const std::vector<std::filesystem::path>& folders = defaultCodeModelFolders());

// Names (without folder) of the ".cm" files directly inside the folder,
// sorted by byte value; the extension must be ".cm" exactly.
std::vector<std::string> listCodeModelFiles(const std::filesystem::path& folder);

// Sends "codemodel <file>" for every code-model file of the folder, in list
// order, and returns how many there were.
int loadCodeModels(const std::filesystem::path& folder, const std::function<void(const std::string&)>& sendCommand);
