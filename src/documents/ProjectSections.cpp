// The sections a project stores for other parts of the program: board stack
// and the definition derived from it, mechanical settings, variants,
// assembly file and ERC settings.
#include <algorithm>
#include <system_error>

#include "documents/DocumentManager.hpp"
#include "documents/ProjectFile.hpp"
#include "documents/ProjectManager.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

const AIBoardStack::Stack& ProjectManager::activeBoardStack() const {
    static const AIBoardStack::Stack empty;
    const Project* p = activeProject();
    return p ? p->boardStack : empty;
}

const AIBoardDefinition::Definition& ProjectManager::activeBoardDefinition() const {
    static const AIBoardDefinition::Definition empty;
    const Project* p = activeProject();
    return p ? p->boardDefinition : empty;
}

const MechanicalSettings& ProjectManager::activeMechanical() const {
    static const MechanicalSettings defaults;
    const Project* p = activeProject();
    return p ? p->mechanical : defaults;
}

ErcSettings ProjectManager::ercSettings(const std::string& key) const {
    const Project* p = projectForKeyOrActive(key);
    return p ? p->erc : ErcSettings{};
}

std::vector<ProjectVariant> ProjectManager::variants(const std::string& key) const {
    const Project* p = projectForKeyOrActive(key);
    return p ? p->variants : std::vector<ProjectVariant>{};
}

std::string ProjectManager::activeVariant(const std::string& key) const {
    const Project* p = projectForKeyOrActive(key);
    return p ? p->activeVariant : std::string();
}

std::string ProjectManager::assemblyFile(const std::string& key) const {
    const Project* p = projectForKeyOrActive(key);
    return p ? p->assemblyFile : std::string();
}

bool ProjectManager::boardDefinitionForFile(const std::string& boardFile, AIBoardDefinition::Definition& definition,
                                            std::string& levelName, std::string& error) const {
    const std::string key = projectOfFile(boardFile);
    const Project* p = key.empty() ? activeProject() : findProject(key);
    if (!p) {
        error = "the board belongs to no open project";
        return false;
    }
    const int index = p->boardStack.levelOfBoard(boardFile, error);
    if (index < 0) return false;
    definition = p->boardStack.definitionOfLevel(index);
    const AIBoardStack::Level& level = p->boardStack.levels[static_cast<std::size_t>(index)];
    levelName = level.name.empty() ? level.id : level.name;
    return true;
}

std::string ProjectManager::importMechanicalModel(const std::string& source, std::string& error) {
    const Project* p = activeProject();
    if (!p || p->folder.empty()) {
        error = "open a project first \xE2\x80\x94 the model is kept with it";
        return {};
    }
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(p->folder), ec), ec);
    if (ec) {
        error = "the project folder cannot be read: " + ec.message();
        return {};
    }
    const fs::path src = fs::weakly_canonical(fs::absolute(fs::path(source), ec), ec);
    if (ec || !fs::exists(src, ec)) {
        error = "\"" + source + "\" does not exist";
        return {};
    }
    if (platform::isInside(src, folder)) return src.lexically_relative(folder).generic_string();

    const fs::path target = folder / "mechanical";
    fs::create_directories(target, ec);  // a failure shows at the copy

    fs::path candidate = target / src.filename();
    for (int counter = 2; fs::exists(candidate, ec); ++counter) {
        std::error_code e1, e2;
        const auto a = fs::file_size(candidate, e1);
        const auto b = fs::file_size(src, e2);
        if ((e1 && e2) || (!e1 && !e2 && a == b)) return candidate.lexically_relative(folder).generic_string();
        candidate = target / (src.stem().string() + "_" + std::to_string(counter) + src.extension().string());
    }
    ec.clear();
    fs::copy_file(src, candidate, fs::copy_options::none, ec);
    if (ec) {
        error = "could not copy it into the project: " + ec.message();
        return {};
    }
    return candidate.lexically_relative(folder).generic_string();
}

void ProjectManager::setActiveBoardStack(const AIBoardStack::Stack& stack) {
    Project* p = activeProject();
    if (!p) return;
    p->boardStack = stack;
    p->boardDefinition = deriveBoardDefinition(p->boardStack);
    saveIfFiled(*p);
    if (stackListener) stackListener(activeKey);
}

bool ProjectManager::setBoardStack(const std::string& key, const AIBoardStack::Stack& stack) {
    Project* p = key.empty() ? nullptr : findProject(key);
    if (!p) return false;
    p->boardStack = stack;
    p->boardDefinition = deriveBoardDefinition(p->boardStack);
    saveIfFiled(*p);
    if (stackListener) stackListener(key);
    return true;
}

void ProjectManager::setActiveBoardDefinition(const AIBoardDefinition::Definition& definition) {
    Project* p = activeProject();
    if (!p) return;
    const int level = p->boardStack.activeLevelIndex();
    if (level < 0)
        p->boardStack = stackFromDefinition(definition);
    else
        p->boardStack.setLevelDefinition(level, definition);
    p->boardDefinition = deriveBoardDefinition(p->boardStack);
    saveIfFiled(*p);
    if (stackListener) stackListener(activeKey);
}

void ProjectManager::setActiveMechanical(const MechanicalSettings& settings) {
    Project* p = activeProject();
    if (!p) return;
    const bool layersChanged = p->mechanical.fit.copperLayers != settings.fit.copperLayers;
    p->mechanical = settings;
    saveIfFiled(*p);
    if (layersChanged && stackListener) stackListener(activeKey);
}

bool ProjectManager::setErcSettings(const ErcSettings& settings, const std::string& key) {
    Project* p = projectForKeyOrActive(key);
    if (!p) return false;
    p->erc = settings;
    return saveIfFiled(*p);
}

bool ProjectManager::setVariants(const std::string& key, const std::vector<ProjectVariant>& list) {
    Project* p = projectForKeyOrActive(key);
    if (!p) return false;
    p->variants = list;
    const bool kept = std::any_of(list.begin(), list.end(),
                                  [&](const ProjectVariant& v) { return v.name == p->activeVariant; });
    if (!kept) p->activeVariant.clear();
    return saveIfFiled(*p);
}

bool ProjectManager::setActiveVariant(const std::string& key, const std::string& name) {
    Project* p = projectForKeyOrActive(key);
    if (!p) return false;
    const bool known = name.empty() || std::any_of(p->variants.begin(), p->variants.end(),
                                                   [&](const ProjectVariant& v) { return v.name == name; });
    if (!known) return false;
    p->activeVariant = name;
    return saveIfFiled(*p);
}

bool ProjectManager::setAssemblyFile(const std::string& key, const std::string& path) {
    Project* p = projectForKeyOrActive(key);
    if (!p) return false;
    p->assemblyFile = path.empty() ? std::string() : fs::path(path).lexically_normal().string();
    return saveIfFiled(*p);
}
