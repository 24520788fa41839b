#pragma once
// The design ledger: the record, per project, of the edits made to its
// documents and who made them (a person, the agent, a tool), fed by the
// design journal. The application tells it which project a document belongs
// to (the document resolver) and how to warn the person (the notifier).
// This build keeps the ledger in memory; any thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace AIDesignLedger {

// One journalled edit attributed to a project.
struct Entry {
    std::uint64_t eventId = 0;
    std::int64_t timeMs = 0;
    std::string action;   // "do", "undo", "redo", "rollback"
    std::string origin;   // "user", "agent", "tool", ...
    std::string label;    // the origin's label ("erc.fix")
    std::string command;
    std::string document;
};

class Ledger {
public:
    using Notifier = std::function<void(const std::string& text)>;
    using DocumentResolver = std::function<std::string(const std::string& documentPath)>;

    static Ledger& instance();
    Ledger();
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // Replaces the callback through which the ledger warns the person.
    void setNotifier(Notifier notifier);
    bool hasNotifier() const;
    // Warns through the notifier (nothing without one).
    void notify(const std::string& text) const;

    // Subscribes to the design journal with this resolver, replacing an
    // earlier subscription: every journal event is attributed to the project
    // key the resolver gives for its document; events without a key are not
    // recorded.
    void attachJournal(DocumentResolver resolver);
    bool journalAttached() const;
    // Unsubscribes from the journal (the in-memory ledger has no writer
    // thread to stop).
    void stopWriter();

    // The entries recorded for a project, oldest first (at most kMaxEntries).
    std::vector<Entry> entries(const std::string& projectKey) const;
    void clear();

    static constexpr std::size_t kMaxEntries = 2000;

private:
    struct State;
    std::shared_ptr<State> state_;
    mutable std::mutex mutex_;
    Notifier notifier_;
    int listenerId_ = -1;
};

} // namespace AIDesignLedger
