#include "FuzzSupport.hpp"

#include "core/Notifications.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Values at the edges of what the design files hold and of the number types
// that keep them.
const char* const kEdgeNumbers[] = {
    "2147483647", "2147483648", "-2147483648", "4294967295", "0x7fffffff", "99999999999", "0",    "-1",
    "1e6",        "1000001",    "-1000001",    "1e9",        "1e17",       "1e30",        "3.4e38", "-3.4e38",
    "3.40282347e+38", "1e39",   "1.7e308",     "1e-45",      "nan",        "inf",         "-inf",  "",
};

bool startsLikeANumber(uint8_t c) { return std::isdigit(c) || c == '-' || c == '+' || c == '.'; }

// The scratch folder's path lives until the very end, so that the exit
// handler that removes the folder never reads a path already destroyed.
const fs::path* scratch = nullptr;

void removeScratchFolder() {
    std::error_code ignored;
    if (scratch) fs::remove_all(*scratch, ignored);
}

} // namespace

// Every other mutation is libFuzzer's own; the rest give one attribute whose
// value starts like a number a value from kEdgeNumbers. Blind byte changes
// seldom turn "24" into "3.4e38" inside the one attribute that matters.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<std::pair<size_t, size_t>> values;  // [start, end) of each numeric attribute value
    for (size_t i = 0; i + 1 < size; ++i) {
        if (data[i] != '=' || data[i + 1] != '"') continue;
        size_t start = i + 2, end = start;
        while (end < size && data[end] != '"') ++end;
        if (end >= size) break;
        if (end > start && startsLikeANumber(data[start])) values.emplace_back(start, end);
        i = end;
    }
    if (values.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    const auto [start, end] = values[random() % values.size()];
    const char* edge = kEdgeNumbers[random() % std::size(kEdgeNumbers)];
    const size_t length = std::strlen(edge);
    const size_t newSize = size - (end - start) + length;
    if (newSize > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memmove(data + start + length, data + end, size - end);
    std::memcpy(data + start, edge, length);
    return newSize;
}

namespace fuzzing {

const fs::path& scratchFolder() {
    if (!scratch) {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "dv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratch = new fs::path(pattern);
        std::atexit(removeScratchFolder);
    }
    return *scratch;
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const fs::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) fail("could not write the input to " + path.string());
    return path.string();
}

void fail(const std::string& what) {
    std::fprintf(stderr, "==FINDING== %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string lastNotification() {
    const auto entries = Notifications::instance().entries();
    return entries.empty() ? std::string() : entries.back().message;
}

} // namespace fuzzing
