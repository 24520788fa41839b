#pragma once
// A shared library loaded at run time (dlopen), closed when the object goes.
#include <string>
#include <vector>

namespace platform {

struct LibraryOpenResult;

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Tries each candidate (a library name looked up the usual way, or a
    // path) in order and keeps the first that loads. Symbols are bound at
    // once and kept local to the library.
    static LibraryOpenResult open(const std::vector<std::string>& candidates);

    bool isOpen() const { return handle_ != nullptr; }
    // The candidate text that loaded.
    const std::string& name() const { return name_; }

    // The address of an exported symbol; null when it is missing, with the
    // reason in *error when asked.
    void* symbol(const std::string& symbolName, std::string* error = nullptr) const;

    // The symbol as a function pointer of type F (null when missing).
    template <class F>
    F function(const std::string& symbolName, std::string* error = nullptr) const {
        return reinterpret_cast<F>(symbol(symbolName, error));
    }

    void close();

private:
    void* handle_ = nullptr;
    std::string name_;
};

struct LibraryOpenResult {
    bool ok = false;
    DynamicLibrary library;
    // One line per candidate that failed: "<candidate>: <loader's reason>".
    std::vector<std::string> failures;
    // Empty when ok; otherwise every failure joined for the person to read.
    std::string message;
};

} // namespace platform
