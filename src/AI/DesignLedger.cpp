#include "AI/DesignLedger.hpp"

#include <utility>

#include "documents/CommandJournal.hpp"

namespace AIDesignLedger {

// Shared with the journal listener, which may outlive a replaced resolver.
struct Ledger::State {
    std::mutex mutex;
    std::map<std::string, std::deque<Entry>> byProject;
};

Ledger& Ledger::instance() {
    static Ledger ledger;
    return ledger;
}

Ledger::Ledger() : state_(std::make_shared<State>()) {}

// The process-wide ledger lives until exit; its journal subscription holds
// only shared state, so nothing is unsubscribed here.
Ledger::~Ledger() = default;

void Ledger::setNotifier(Notifier notifier) {
    std::lock_guard<std::mutex> lock(mutex_);
    notifier_ = std::move(notifier);
}

bool Ledger::hasNotifier() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(notifier_);
}

void Ledger::notify(const std::string& text) const {
    Notifier copy;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        copy = notifier_;
    }
    if (copy) copy(text);
}

void Ledger::attachJournal(DocumentResolver resolver) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (listenerId_ >= 0) CommandJournal::removeListener(listenerId_);
    std::shared_ptr<State> state = state_;
    listenerId_ = CommandJournal::addListener(
        [state, resolver = std::move(resolver)](const CommandJournal::Event& event) {
            const std::string key = resolver ? resolver(event.document) : std::string();
            if (key.empty()) return;
            Entry entry;
            entry.eventId = event.id;
            entry.timeMs = event.timeMs;
            entry.action = CommandJournal::actionName(event.action);
            entry.origin = CommandJournal::originKindName(event.origin.kind);
            entry.label = event.origin.label;
            entry.command = event.command;
            entry.document = event.document;
            std::lock_guard<std::mutex> stateLock(state->mutex);
            std::deque<Entry>& list = state->byProject[key];
            list.push_back(std::move(entry));
            while (list.size() > kMaxEntries) list.pop_front();
        });
}

bool Ledger::journalAttached() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listenerId_ >= 0;
}

void Ledger::stopWriter() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (listenerId_ >= 0) CommandJournal::removeListener(listenerId_);
    listenerId_ = -1;
}

std::vector<Entry> Ledger::entries(const std::string& projectKey) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto it = state_->byProject.find(projectKey);
    if (it == state_->byProject.end()) return {};
    return {it->second.begin(), it->second.end()};
}

void Ledger::clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->byProject.clear();
}

} // namespace AIDesignLedger
