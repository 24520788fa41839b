// Loads KiCad's whole installed library set (/usr/share/kicad/symbols and
// /usr/share/kicad/footprints) into a library store of its own, then times
// 100,000 look-ups of existing qualified names (symbols and footprints mixed)
// and, given a folder, writes every footprint the store holds back out there
// through the library writer. Prints counts, wall times, the time per
// footprint file and the peak memory of the process.
// Run by hand: bench_library_scan [output-folder]
#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/kicad/KicadLibraryWriter.hpp"
#include "platform/AtomicFile.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The entries of a folder with the given extension, sorted, so that every run
// loads in the same order.
std::vector<fs::path> entries(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path symbolRoot = "/usr/share/kicad/symbols";
    const fs::path footprintRoot = "/usr/share/kicad/footprints";
    if (!fs::is_directory(symbolRoot) || !fs::is_directory(footprintRoot)) {
        std::fprintf(stderr, "KiCad's libraries are not installed (%s, %s)\n", symbolRoot.c_str(), footprintRoot.c_str());
        return 1;
    }
    const fs::path output = argc > 1 ? fs::path(argv[1]) : fs::path();

    // A store of its own: its cache files go to a scratch folder, nothing of
    // the user's is read, no loader thread runs.
    std::string scratchTemplate = (fs::temp_directory_path() / "dv-bench-library-XXXXXX").string();
    if (!::mkdtemp(scratchTemplate.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = scratchTemplate;
    Notifications::Suppress quiet;
    int status = 0;
    {
        KicadLibraryStore store(KicadLibraryStore::isolated(scratch));

        const std::vector<fs::path> symbolFiles = entries(symbolRoot, ".kicad_sym");
        const std::vector<fs::path> prettyFolders = entries(footprintRoot, ".pretty");
        std::vector<fs::path> footprintFiles;
        for (const fs::path& pretty : prettyFolders) {
            const std::vector<fs::path> files = entries(pretty, ".kicad_mod");
            footprintFiles.insert(footprintFiles.end(), files.begin(), files.end());
        }

        auto asText = [](const std::vector<fs::path>& files) {
            std::vector<std::string> out;
            for (const fs::path& f : files) out.push_back(f.string());
            return out;
        };
        // The store reads the files ahead on every core and registers them
        // one by one in this order.
        auto t = Clock::now();
        store.loadLibraryFiles(asText(symbolFiles), {});
        const size_t symbolFailures = symbolFiles.size() - store.symbolFiles().size();
        const double symbolMs = msSince(t);
        const long symbolPeak = peakKb();

        const uint64_t parsedBefore = store.filesParsed();
        t = Clock::now();
        store.loadLibraryFiles({}, asText(footprintFiles));
        const double footprintMs = msSince(t);
        const uint64_t footprintsParsed = store.filesParsed() - parsedBefore;

        const size_t symbolCount = store.allSymbolNames().size();
        const std::vector<std::string> footprintKeys = store.allFootprintNames();
        std::printf("symbol libraries   %zu files (%zu failed), %zu symbols registered, %.0f ms\n", symbolFiles.size(),
                    symbolFailures, symbolCount, symbolMs);
        std::printf("footprints         %zu files in %zu folders (%llu parsed), %zu names registered, %.0f ms, "
                    "%.1f us per file\n",
                    footprintFiles.size(), prettyFolders.size(), static_cast<unsigned long long>(footprintsParsed),
                    footprintKeys.size(), footprintMs,
                    footprintFiles.empty() ? 0.0 : footprintMs * 1000.0 / static_cast<double>(footprintFiles.size()));
        std::printf("whole set          %.0f ms, %u cores, %llu files parsed\n", symbolMs + footprintMs,
                    std::max(1u, std::thread::hardware_concurrency()), static_cast<unsigned long long>(store.filesParsed()));
        std::printf("peak memory        %.1f MB after the symbols, %.1f MB after the footprints\n", symbolPeak / 1024.0,
                    peakKb() / 1024.0);

        // Qualified names that exist: nickname (the library's file or folder
        // stem) and name, symbols and footprints alternating.
        std::vector<std::string> symbolNames;
        for (const SymbolLibraryFile& file : store.symbolFiles()) {
            const std::string nickname = fs::path(file.path).stem().string();
            for (const std::string& name : file.symbolNames) symbolNames.push_back(nickname + ":" + name);
        }
        std::vector<std::string> footprintNames;
        for (const fs::path& file : footprintFiles)
            footprintNames.push_back(file.parent_path().stem().string() + ":" + file.stem().string());
        constexpr size_t kLookups = 100000;
        std::vector<std::string> asked;
        asked.reserve(kLookups);
        uint64_t seed = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < kLookups; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const std::vector<std::string>& from = i % 2 == 0 ? symbolNames : footprintNames;
            if (!from.empty()) asked.push_back(from[(seed >> 33) % from.size()]);
        }
        size_t symbolHits = 0;
        size_t footprintHits = 0;
        t = Clock::now();
        for (size_t i = 0; i < asked.size(); ++i) {
            if (i % 2 == 0) symbolHits += store.findSymbol(asked[i]) != nullptr;
            else footprintHits += store.findFootprint(asked[i]) != nullptr;
        }
        const double lookupMs = msSince(t);
        std::printf("look-ups           %zu mixed (%zu symbols found of %zu, %zu footprints found of %zu), %.0f ms, "
                    "%.2f us each\n",
                    asked.size(), symbolHits, (asked.size() + 1) / 2, footprintHits, asked.size() / 2, lookupMs,
                    asked.empty() ? 0.0 : lookupMs * 1000.0 / static_cast<double>(asked.size()));

        if (!output.empty()) {
            // Every footprint record the store holds, once per source file, to
            // <output>/<library folder>/<file name> as found on disk.
            size_t written = 0;
            size_t failed = 0;
            double formatMs = 0;
            double writeMs = 0;
            std::set<std::string> done;
            for (const std::string& key : footprintKeys) {
                const FootprintPtr footprint = store.findFootprint(key);
                if (!footprint || footprint->sourcePath.empty() || !done.insert(footprint->sourcePath).second) continue;
                const fs::path source(footprint->sourcePath);
                const fs::path target = output / source.parent_path().filename() / source.filename();
                auto f = Clock::now();
                const std::string text = KicadData::formatFootprint(*footprint);
                formatMs += msSince(f);
                f = Clock::now();
                std::error_code ec;
                fs::create_directories(target.parent_path(), ec);
                const platform::FileWriteResult result = platform::writeFileAtomic(target, text);
                writeMs += msSince(f);
                if (result.ok) ++written;
                else ++failed;
            }
            std::printf("written            %zu footprint files (%zu failed) to %s: %.0f ms formatting, %.0f ms "
                        "writing\n",
                        written, failed, output.c_str(), formatMs, writeMs);
            if (failed) status = 1;
        }
        std::printf("peak memory        %.1f MB at the end\n", peakKb() / 1024.0);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return status;
}
