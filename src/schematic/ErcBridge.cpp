#include "schematic/ErcBridge.hpp"

#include "design/DocumentRecords.hpp"
#include "documents/ProjectManager.hpp"

ErcBridge& ErcBridge::instance() {
    static ErcBridge bridge;
    return bridge;
}

void ErcBridge::setCallbacks(Callbacks callbacks) {
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_ = std::move(callbacks);
}

ErcBridge::Callbacks ErcBridge::callbacks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_;
}

void ErcBridge::publishReport(SchERC::Report report, std::string projectKey) {
    auto shared = std::make_shared<const SchERC::Report>(std::move(report));
    std::lock_guard<std::mutex> lock(mutex_);
    last_.report = std::move(shared);
    ++last_.runCount;
    last_.projectKey = std::move(projectKey);
}

ErcBridge::Snapshot ErcBridge::lastReport() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

void ErcBridge::clearReport() {
    std::lock_guard<std::mutex> lock(mutex_);
    last_.report.reset();
    last_.projectKey.clear();
}

bool ErcBridge::runCheck(SchERC::Report* out) {
    const Callbacks installed = callbacks();
    if (!installed.currentReport) return false;
    SchERC::Report report = installed.currentReport();  // outside the mutex: it reads the documents
    if (out) *out = report;
    publishReport(std::move(report), ProjectManager::instance().activeKey);
    return true;
}

void ErcBridge::requestFocus(std::string document, PointF location, std::string itemKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    focus_.document = std::move(document);
    focus_.location = location;
    focus_.itemKey = itemKey;
    ++focus_.serial;
    hoveredKey_ = std::move(itemKey);
}

ErcBridge::FocusRequest ErcBridge::focusRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return focus_;
}

void ErcBridge::setHoveredKey(std::string key) {
    std::lock_guard<std::mutex> lock(mutex_);
    hoveredKey_ = std::move(key);
}

std::string ErcBridge::hoveredKey() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hoveredKey_;
}

template <class Edit>
void ErcBridge::republishWithKey(const std::string& key, Edit edit) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!last_.report) return;
    auto copy = std::make_shared<SchERC::Report>(*last_.report);
    for (SchERC::Item& item : copy->items)
        if (item.key == key) edit(item);
    last_.report = std::move(copy);
    ++last_.runCount;
}

namespace {

bool fail(std::string* whyNot, const char* text) {
    if (whyNot) *whyNot = text;
    return false;
}

} // namespace

bool ErcBridge::exclude(const SchERC::Item& item, const std::string& reason, const std::string& author,
                        std::string* whyNot) {
    if (item.key.empty()) return fail(whyNot, "the finding has no key");
    ProjectManager& projects = ProjectManager::instance();
    if (projects.activeKey.empty() || !projects.activeProject()) return fail(whyNot, kNoProject);

    ErcSettings settings = projects.ercSettings();
    ErcExclusion record;
    record.key = item.key;
    record.rule = item.ruleId;
    record.summary = item.message;
    record.note = reason;
    record.by = author;
    record.when = todayLocalDate();
    bool replaced = false;
    for (ErcExclusion& e : settings.exclusions)
        if (e.key == record.key) {
            e = record;
            replaced = true;
        }
    if (!replaced) settings.exclusions.push_back(record);
    if (!projects.setErcSettings(settings)) return fail(whyNot, kNotWritten);

    republishWithKey(item.key, [&](SchERC::Item& it) {
        it.excluded = true;
        it.excludeReason = reason;
        it.excludedBy = author;
    });
    const Callbacks installed = callbacks();
    if (installed.rememberDecision) {
        std::string text = "ERC " + item.ruleId + " left as designed: " + item.message;
        if (!reason.empty()) text += " \xE2\x80\x94 reason: " + reason;
        text += " (" + author + ")";
        installed.rememberDecision("erc:" + item.key, text);
    }
    return true;
}

bool ErcBridge::include(const std::string& key, std::string* whyNot) {
    ProjectManager& projects = ProjectManager::instance();
    if (projects.activeKey.empty() || !projects.activeProject()) return fail(whyNot, kNoProject);
    ErcSettings settings = projects.ercSettings();
    const std::size_t before = settings.exclusions.size();
    std::erase_if(settings.exclusions, [&](const ErcExclusion& e) { return e.key == key; });
    if (settings.exclusions.size() == before) return fail(whyNot, kNoExclusion);
    if (!projects.setErcSettings(settings)) return fail(whyNot, kNotWritten);

    republishWithKey(key, [](SchERC::Item& it) {
        it.excluded = false;
        it.excludeReason.clear();
        it.excludedBy.clear();
    });
    const Callbacks installed = callbacks();
    if (installed.rememberDecision)
        installed.rememberDecision("erc:" + key, "ERC exclusion withdrawn: the item is checked again");
    return true;
}
