#include "platform/DynamicLibrary.hpp"

#include <dlfcn.h>
#include <iostream>
#include <utility>

namespace platform {

namespace {

std::string takeLoaderError(const std::string& fallback) {
    const char* text = ::dlerror();
    return text ? std::string(text) : fallback;
}

} // namespace

DynamicLibrary::~DynamicLibrary() { close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), name_(std::move(other.name_)) {
    other.name_.clear();
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        name_ = std::move(other.name_);
        other.name_.clear();
    }
    return *this;
}

LibraryOpenResult DynamicLibrary::open(const std::vector<std::string>& candidates) {
    LibraryOpenResult result;
    for (const auto& candidate : candidates) {
        if (candidate.empty()) continue;
        ::dlerror();
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            result.ok = true;
            result.library.handle_ = handle;
            result.library.name_ = candidate;
            return result;
        }
        result.failures.push_back(candidate + ": " + takeLoaderError("could not be loaded"));
    }
    if (result.failures.empty()) {
        result.message = "no library name was given";
    } else {
        result.message = "could not load the library; tried:";
        for (const auto& f : result.failures) result.message += "\n  " + f;
    }
    std::cerr << "[platform] " << result.message << "\n";
    return result;
}

void* DynamicLibrary::symbol(const std::string& symbolName, std::string* error) const {
    if (!handle_) {
        if (error) *error = "no library is loaded";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, symbolName.c_str());
    if (!address && error) *error = takeLoaderError(symbolName + " is null in " + name_);
    return address;
}

void DynamicLibrary::close() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
    name_.clear();
}

} // namespace platform
