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

    // The last published report: empty before the first. `runCount` grows
    // with every publication (a run, an exclusion, an inclusion).
    struct Snapshot {
        std::shared_ptr<const SchERC::Report> report;
        std::uint64_t runCount = 0;
        std::string projectKey;  // the project the report was made for
    };

    // A request to show a place on a sheet: `document` is the identity text
    // of the sheet's document (its normalised path, or "name:" + its name).
    // `serial` is 0 before the first request and grows with each.
    struct FocusRequest {
        std::string document;
        PointF location{};
        std::string itemKey;
        int serial = 0;
    };

    static ErcBridge& instance();

    // Replaces the callbacks.
    void setCallbacks(Callbacks callbacks);
    // A copy of the callbacks.
    Callbacks callbacks() const;

    // Makes the report the last report, made for that project.
    void publishReport(SchERC::Report report, std::string projectKey);
    Snapshot lastReport() const;
    // Runs the check through the installed callback and publishes the result
    // with the active project's key; false (nothing published) without one.
    bool runCheck(SchERC::Report* out = nullptr);

    void requestFocus(std::string document, PointF location, std::string itemKey);
    FocusRequest focusRequest() const;
    // The item the panel or a canvas points at (its marker pulses).
    void setHoveredKey(std::string key);
    std::string hoveredKey() const;

    // Records in the active project that the item is left as designed and
    // publishes the last report with every item of that key excluded. False,
    // with the reason in `whyNot`, without a key or an open project, or when
    // the project file cannot be written.
    bool exclude(const SchERC::Item& item, const std::string& reason, const std::string& author,
                 std::string* whyNot = nullptr);
    // Withdraws the exclusion of the key and publishes the last report with
    // those items checked again. False, with the reason in `whyNot`, without
    // an open project, without an exclusion of that key, or when the project
    // file cannot be written.
    bool include(const std::string& key, std::string* whyNot = nullptr);
    // Forgets the last run (tests, closing the workspace).
    void clearReport();

    // Texts the callers show when a slot is empty.
    static constexpr const char* kNoPreview = "No preview: the app is not ready to make fixes here";
    static constexpr const char* kCannotApply = "The ERC fixes cannot be applied here.";
    static constexpr const char* kNoProject = "no project is open (exclusions are kept in it)";
    static constexpr const char* kNotWritten = "the project file could not be written";
    static constexpr const char* kNoExclusion = "the project holds no exclusion for this item";

private:
    mutable std::mutex mutex_;
    Callbacks callbacks_;
    Snapshot last_;
    FocusRequest focus_;
    std::string hoveredKey_;

    // Publishes a copy of the last report with `edit` applied to each item of
    // the key; nothing when there is no last report. Takes the mutex.
    template <class Edit>
    void republishWithKey(const std::string& key, Edit edit);
};
