#include "simulation/engines/SpiceEngine.hpp"

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/CNumbers.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kNotInitialised = "Spice_Engine not initialized. Call initialize() first.";
constexpr const char* kAlreadyRunning = "A simulation is already running. Call abort() first.";
constexpr const char* kNotAvailable =
    "libngspice is not available. Pick the ngspice (CLI) engine, or check the packaged runtime.";

// ngspice keeps all of its state in globals: one lock for every call into it,
// whichever engine object makes the call.
std::timed_mutex& libraryMutex() {
    static std::timed_mutex mutex;
    return mutex;
}

// Libraries that must stay mapped until the process ends (held from a
// global, so they are never closed).
void keepMappedUntilExit(platform::DynamicLibrary&& library) {
    static auto* kept = new std::vector<platform::DynamicLibrary>();
    kept->push_back(std::move(library));
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

const char* axisName(int kind) {
    switch (kind) {
    case AnalysisTransient: return "time";
    case AnalysisAc: return "frequency";
    case AnalysisDcSweep: return "v-sweep";
    default: return nullptr;
    }
}

// Some ngspice versions install their own SIGINT handler in ngSpice_Init for
// good, which takes Ctrl+C away from the program and points into the library
// once it is unloaded; the program's own handling is put back afterwards.
class SigintKeeper {
public:
    SigintKeeper() { saved_ = ::sigaction(SIGINT, nullptr, &previous_) == 0; }
    ~SigintKeeper() {
        if (saved_) ::sigaction(SIGINT, &previous_, nullptr);
    }
    SigintKeeper(const SigintKeeper&) = delete;
    SigintKeeper& operator=(const SigintKeeper&) = delete;

private:
    struct sigaction previous_ {};
    bool saved_ = false;
};

// Trampolines handed to ngSpice_Init; the user pointer is the engine.
int ngspiceOutputCallback(char* text, int, void* user) {
    if (text && user) static_cast<Spice_Engine*>(user)->onOutputLine(text);
    return 0;
}
int ngspiceStatusCallback(char*, int, void*) { return 0; }
int ngspiceExitCallback(int status, NG_BOOL, NG_BOOL, int, void* user) {
    if (user) static_cast<Spice_Engine*>(user)->onControlledExit(status);
    return 0;
}
int ngspiceDataCallback(pvecvaluesall, int, int, void*) { return 0; }
int ngspiceInitDataCallback(pvecinfoall, int, void*) { return 0; }
int ngspiceBackgroundCallback(NG_BOOL finished, int, void* user) {
    if (user) static_cast<Spice_Engine*>(user)->onBackgroundThread(finished);
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Text helpers

SimLogLine classifyOutputLine(const std::string& line) {
    SimLogLine out;
    auto rest = [&line]() { return line.size() > 7 ? line.substr(7) : std::string(); };
    if (line.compare(0, 6, "stderr") == 0) {
        out.text = rest();
        const std::string& t = out.text;
        if (t.find("error") != std::string::npos || t.find("Error") != std::string::npos ||
            t.find("ERROR") != std::string::npos || t.find("fatal") != std::string::npos)
            out.level = 2;
        else if (t.find("warning") != std::string::npos || t.find("Warning") != std::string::npos)
            out.level = 1;
        else
            out.level = 3;
    } else if (line.compare(0, 6, "stdout") == 0) {
        out.text = rest();
        out.level = 0;
    } else {
        out.text = line;
        out.level = 0;
    }
    return out;
}

std::vector<std::string> splitDeckLines(const std::string& deck) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin <= deck.size()) {
        std::size_t end = deck.find('\n', begin);
        if (end == std::string::npos) end = deck.size();
        if (end > begin) lines.push_back(deck.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

std::vector<std::string> parseVectorListing(const std::vector<SimLogLine>& lines) {
    static const char* const kHeadings[] = {"Name",    "Title",   "Date",      "Plot",  "Here",
                                            "Vectors", "vectors", "currently", "active"};
    std::vector<std::string> names;
    for (const auto& line : lines) {
        std::istringstream words(line.text);
        std::string word;
        if (!(words >> word)) continue;
        if (!word.empty() && word.back() == ':') word.pop_back();
        if (word.empty() || word.front() == '-') continue;
        bool heading = false;
        for (const char* h : kHeadings) heading = heading || word == h;
        if (!heading) names.push_back(word);
    }
    return names;
}

std::optional<PrintedValue> parsePrintedValue(const std::string& text) {
    std::istringstream words(text);
    std::string name, equals, number;
    if (!(words >> name >> equals >> number)) return std::nullopt;
    if (name.size() < 3 || name.compare(0, 2, "v(") != 0 || equals != "=") return std::nullopt;
    std::optional<double> value = platform::parseDouble(number);
    if (!value) return std::nullopt;
    PrintedValue printed;
    printed.name = name;
    printed.value = *value;
    printed.unit = "V";
    return printed;
}

// ---------------------------------------------------------------------------
// Engine

Spice_Engine& Spice_Engine::instance() {
    static Spice_Engine engine;
    return engine;
}

// The library lock is made before any engine, so that it outlives them all.
Spice_Engine::Spice_Engine() : codeModelFolders_(defaultCodeModelFolders()) { libraryMutex(); }

Spice_Engine::Spice_Engine(std::vector<std::string> libraryCandidates,
                           std::vector<std::filesystem::path> codeModelFolders)
    : library_(std::move(libraryCandidates)), codeModelFolders_(std::move(codeModelFolders)) {
    libraryMutex();
}

Spice_Engine::~Spice_Engine() {
    if (!initialized_.load()) return;
    // A run still in progress on another thread is asked to halt, and an
    // analysis left on the library's thread is stopped. The library itself
    // stays mapped: ngspice never frees what it allocated, and unmapping it
    // at exit would only leave that memory (and any late callback) dangling.
    abortRequested_.store(true);
    std::unique_lock<std::timed_mutex> lock(libraryMutex(), std::defer_lock);
    if (!lock.try_lock_for(5s)) return;
    if (library_.ngSpice_running && library_.ngSpice_running()) haltBackgroundRun();
    keepMappedUntilExit(std::move(library_.module));
    initialized_.store(false);
}

std::string Spice_Engine::lastError() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return lastError_;
}

bool Spice_Engine::initialize(const std::vector<std::string>& extraPaths) {
    if (initialized_.load()) return true;
    std::lock_guard<std::timed_mutex> lock(libraryMutex());
    if (initialized_.load()) return true;
    extraPaths_ = extraPaths;
    return initializeLocked(extraPaths);
}

bool Spice_Engine::initializeLocked(const std::vector<std::string>& extraPaths) {
    auto fail = [this](std::string text) {
        std::lock_guard<std::mutex> lock(stateMutex_);
        lastError_ = std::move(text);
        return false;
    };
    if (!library_.load(extraPaths)) return fail("Failed to load libngspice: " + library_.loadError);

    std::filesystem::path codeModels = findCodeModelFolder(codeModelFolders_);
    exitRequested_.store(false);
    int rc = 0;
    {
        SigintKeeper keepSigint;
        rc = library_.ngSpice_Init(ngspiceOutputCallback, ngspiceStatusCallback, ngspiceExitCallback,
                                   ngspiceDataCallback, ngspiceInitDataCallback, ngspiceBackgroundCallback, this);
    }
    if (rc != 0) {
        library_.unload();
        return fail("ngSpice_Init returned error code: " + std::to_string(rc));
    }

    int loaded = loadCodeModels(codeModels, [this](const std::string& text) { command(text); });
    if (exitRequested_.load()) {
        library_.unload();
        return fail("ngspice asked to be unloaded while loading its code models (code=" +
                    std::to_string(exitStatus_.load()) + ").");
    }
    if (loaded > 0) appendLog(0, "Loaded " + std::to_string(loaded) + " XSPICE code models.");
    initialized_.store(true);
    appendLog(0, "ngspice engine initialized successfully.");
    return true;
}

int Spice_Engine::command(const std::string& text) {
    std::string copy = text;
    return library_.ngSpice_Command(copy.data());
}

void Spice_Engine::abort() {
    std::lock_guard<std::mutex> lock(runMutex_);
    if (running_.load()) abortRequested_.store(true);
}

std::vector<SimLogLine> Spice_Engine::takeLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    std::vector<SimLogLine> lines(std::make_move_iterator(logQueue_.begin()), std::make_move_iterator(logQueue_.end()));
    logQueue_.clear();
    return lines;
}

void Spice_Engine::appendLog(int level, std::string text) {
    std::lock_guard<std::mutex> lock(logMutex_);
    logQueue_.push_back(SimLogLine{level, std::move(text)});
}

void Spice_Engine::onOutputLine(const char* line) {
    if (!line) return;
    SimLogLine classified = classifyOutputLine(line);
    appendLog(classified.level, std::move(classified.text));
}

void Spice_Engine::onControlledExit(int status) {
    // ngspice cannot go on after this; the run that sees the flag unloads
    // and reloads the library. The process is never ended here.
    appendLog(0, "ngspice controlled exit (code=" + std::to_string(status) + ")");
    exitStatus_.store(status);
    exitRequested_.store(true);
}

void Spice_Engine::onBackgroundThread(bool finished) {
    background_.store(finished ? BackgroundState::Finished : BackgroundState::Running);
}

bool Spice_Engine::backgroundRunFinished() const {
    BackgroundState state = background_.load();
    if (state == BackgroundState::Finished) return true;
    // Before the thread has reported in, the library's own flag still reads
    // "not running"; it is trusted only once the thread has started.
    return state == BackgroundState::Running && !library_.ngSpice_running();
}

void Spice_Engine::haltBackgroundRun() {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // A thread asked for with bg_run may not have started yet; a halt sent
    // before it runs is lost and the analysis would go on behind our back.
    while (background_.load() == BackgroundState::Starting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // bg_halt stops and joins the thread, waiting up to a second itself; on a
    // busy machine that may not be enough, so it is sent again until the
    // thread has ended, within the deadline.
    while (std::chrono::steady_clock::now() < deadline) {
        command("bg_halt");
        if (backgroundRunFinished() && !library_.ngSpice_running()) break;
        std::this_thread::sleep_for(10ms);
    }
}

void Spice_Engine::reloadAfterControlledExit() {
    // A controlled exit on the background thread ends that thread inside the
    // library; give it time to unwind before the library is unmapped.
    std::this_thread::sleep_for(200ms);
    library_.unload();
    initialized_.store(false);
    exitRequested_.store(false);
    background_.store(BackgroundState::Idle);
    initializeLocked(extraPaths_);
}

SimulationResults Spice_Engine::runCircuit(const std::string& deck, int kind) {
    SimulationResults result;
    result.analysis = kind;
    if (!initialized_.load()) {
        result.errorMessage = kNotInitialised;
        return result;
    }
    {
        std::lock_guard<std::mutex> lock(runMutex_);
        if (running_.load()) {
            result.errorMessage = kAlreadyRunning;
            return result;
        }
        running_.store(true);
    }
    struct RunEnd {
        Spice_Engine& engine;
        ~RunEnd() {
            std::lock_guard<std::mutex> lock(engine.runMutex_);
            engine.abortRequested_.store(false);
            engine.running_.store(false);
        }
    } runEnd{*this};

    std::lock_guard<std::timed_mutex> lock(libraryMutex());
    if (!initialized_.load()) {  // a reload after a controlled exit failed
        result.errorMessage = kNotInitialised;
        return result;
    }
    exitRequested_.store(false);

    // A run left behind by a halt that did not take is stopped first.
    if (background_.load() == BackgroundState::Starting || library_.ngSpice_running()) haltBackgroundRun();

    command("destroy all");
    command("set ngbehavior=all");

    std::vector<std::string> lines = splitDeckLines(deck);
    std::vector<char*> pointers;
    pointers.reserve(lines.size() + 1);
    for (auto& line : lines) pointers.push_back(line.data());
    pointers.push_back(nullptr);
    int rc = library_.ngSpice_Circ(pointers.data());
    if (exitRequested_.load()) reloadAfterControlledExit();
    if (rc != 0) {
        result.errorMessage = "ngSpice_Circ() failed with code " + std::to_string(rc) + ". Check netlist syntax.";
        return result;
    }
    appendLog(0, "Netlist loaded successfully (" + std::to_string(lines.size()) + " lines).");

    const auto start = std::chrono::steady_clock::now();
    background_.store(BackgroundState::Starting);
    rc = command("bg_run");
    if (rc != 0 || exitRequested_.load()) {
        if (exitRequested_.load()) reloadAfterControlledExit();
        result.errorMessage = "ngSpice_Command('run') failed with code " + std::to_string(rc);
        return result;
    }

    const std::chrono::milliseconds timeout = runTimeout_.load();
    while (!backgroundRunFinished() && !exitRequested_.load()) {
        if (abortRequested_.load()) {
            haltBackgroundRun();
            result.errorMessage = "Simulation aborted.";
            return result;
        }
        if (std::chrono::steady_clock::now() - start >= timeout) {
            haltBackgroundRun();
            result.errorMessage =
                "Simulation timeout after " + platform::formatDouble(static_cast<double>(timeout.count()) / 1000.0) + " seconds.";
            return result;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (exitRequested_.load()) {
        int status = exitStatus_.load();
        reloadAfterControlledExit();
        result.errorMessage = "ngspice stopped the run with a controlled exit (code=" + std::to_string(status) +
                              ") and was loaded again.";
        result.messages.push_back(EngineMessage{2, result.errorMessage});
        return result;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    appendLog(0, "Simulation completed in " + platform::formatFixed(seconds, 6) + " seconds.");
    // Join the finished background thread now, so that its note does not
    // land in the vector listing below.
    command("bg_halt");

    std::vector<SimLogLine> gathered;
    collectResults(kind, result, gathered);
    for (auto& line : takeLog()) gathered.push_back(std::move(line));

    bool anyError = false;
    result.messages.reserve(gathered.size());
    for (auto& line : gathered) {
        anyError = anyError || line.level == 2;
        result.messages.push_back(EngineMessage{line.level, std::move(line.text)});
    }
    result.elapsedSeconds = seconds;
    result.succeeded = !anyError;
    return result;
}

void Spice_Engine::collectResults(int kind, SimulationResults& result, std::vector<SimLogLine>& gathered) {
    if (const char* axis = axisName(kind)) {
        SimVector v = readVector(axis);
        if (!v.real.empty() || !v.complex.empty()) result.vectors[lowerAscii(axis)] = std::move(v);
    }
    for (const auto& name : listVectorNames(gathered)) {
        std::string key = lowerAscii(name);
        if (result.vectors.count(key)) continue;
        SimVector v = readVector(name);
        if (!v.real.empty() || !v.complex.empty()) result.vectors[key] = std::move(v);
    }
    if (kind == AnalysisOperatingPoint) {
        for (auto& line : takeLog()) gathered.push_back(std::move(line));
        // Every line of the run is scanned: values printed while the deck
        // loaded or ran count as much as those printed afterwards.
        for (const auto& line : gathered)
            if (auto value = parsePrintedValue(line.text)) result.printedValues.push_back(*value);
    }
}

std::vector<std::string> Spice_Engine::listVectorNames(std::vector<SimLogLine>& gathered) {
    for (auto& line : takeLog()) gathered.push_back(std::move(line));
    command("display");
    std::this_thread::sleep_for(50ms);
    std::vector<SimLogLine> listing = takeLog();
    std::vector<std::string> names = parseVectorListing(listing);
    for (auto& line : listing) gathered.push_back(std::move(line));
    return names;
}

SimVector Spice_Engine::readVector(const std::string& name) {
    SimVector v;
    v.name = name;
    std::string copy = name;
    pvector_info info = library_.ngGet_Vec_Info(copy.data());
    if (!info || info->v_length <= 0) return v;
    const auto length = static_cast<std::size_t>(info->v_length);
    v.kind = info->v_type;
    v.isComplex = (info->v_flags & 2) != 0;
    if (v.isComplex) {
        if (info->v_compdata) {
            v.complex.reserve(length);
            for (std::size_t i = 0; i < length; ++i)
                v.complex.emplace_back(info->v_compdata[i].cx_real, info->v_compdata[i].cx_imag);
        }
    } else if (info->v_realdata) {
        v.real.assign(info->v_realdata, info->v_realdata + length);
    }
    return v;
}

// ---------------------------------------------------------------------------
// Back-end entry points

EngineAvailability ngspiceSharedAvailability(const Spice_Engine& engine) {
    if (engine.initialized()) return {true, "libngspice, linked into this process"};
    std::string error = engine.lastError();
    if (error.empty())
        return {false, "libngspice has not been loaded yet. It is initialised when the simulation panel first opens."};
    return {false, "libngspice could not be loaded: " + error};
}

SimulationResults runNgspiceShared(const std::string& deck, int kind, Spice_Engine& engine) {
    if (!engine.initialized()) {
        SimulationResults result;
        result.analysis = AnalysisUnspecified;
        result.errorMessage = kNotAvailable;
        return result;
    }
    return engine.runCircuit(deck, kind);
}
