#pragma once
// The process-wide meeting point of the electrical rules check and the
// application: the shell hands it the functions that run a check, apply and
// preview fixes, remember a person's decision and ask the copilot; the ERC
// panel records each run here. Any thread; the functions themselves are
// called on the interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "schematic/ErcFixes.hpp"
#include "schematic/SchErc.hpp"

class ErcBridge {
public:
    // An empty slot means the feature is not available here.
    struct Callbacks {
        std::function<SchERC::Report()> currentReport;
        std::function<SchERC::FixOutcome(const std::vector<SchERC::Item>& items, bool approvedProposal)> applyFixes;
        std::function<std::vector<std::pair<bool, std::string>>(const std::vector<SchERC::Item>& items)> previewFixes;
        std::function<void(const std::string& subject, const std::string& decision)> rememberDecision;
        std::function<void(const std::string& text)> askCopilot;
    };

    // The last ERC run: empty report before the first.
    struct Snapshot {
        std::shared_ptr<const SchERC::Report> report;
        std::uint64_t runCount = 0;
        std::string summary;
    };

    static ErcBridge& instance();

    // Replaces the callbacks.
    void setCallbacks(Callbacks callbacks);
    // A copy of the callbacks.
    Callbacks callbacks() const;

    // Records a finished run (a new report) and its one-line summary.
    void recordReport(SchERC::Report report, std::string summary);
    Snapshot lastReport() const;
    // Forgets the last run (tests, closing the workspace).
    void clearReport();

    // Texts the callers show when a slot is empty.
    static constexpr const char* kNoPreview = "No preview: the app is not ready to make fixes here";
    static constexpr const char* kCannotApply = "The ERC fixes cannot be applied here.";

private:
    mutable std::mutex mutex_;
    Callbacks callbacks_;
    Snapshot last_;
};
