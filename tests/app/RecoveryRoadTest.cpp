// After a crash: the recovery copies left by auto-save are offered at the
// next start, and taking them brings the edits back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/Recovery.hpp"
#include "documents/TextDocument.hpp"
#include "support/TestSupport.hpp"

namespace {

void openAndWait(DocumentManager& dm, const std::string& path) {
    dm.queueOpen(path);
    for (int i = 0; i < 500 && (dm.loading || !dm.openQueue.empty() || dm.indexOfPath(path) < 0); ++i) {
        dm.pollBackgroundWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST(RecoveryRoad, EditsLostInACrashAreOfferedAndRestored) {
    dvtest::TempDir home;
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    registerTextDocuments();
    DocumentNotices::setSink([](const std::string&, int) {});
    DocumentNotices::setToastSink([](int, const std::string&, const std::string&) {});
    const std::string file = (home / "top.schxml").string();
    dvtest::writeFile(file, textDocumentFile("saved"));
    {
        // The run that crashes: a saved file and an untitled drawing edited,
        // auto-saved, and never saved or closed.
        auto crashed = std::make_unique<DocumentManager>();
        openAndWait(*crashed, file);
        ASSERT_EQ(crashed->documents.size(), 1u);
        asText(crashed->documents[0]).edit("edited before the crash");
        crashed->newSchematic();
        asText(crashed->activeDocument()).edit("untitled work");
        ASSERT_EQ(crashed->autosaveNow(), 2);
        crashed->documents.clear();  // the process dies: nothing is cleaned up
    }
    EXPECT_EQ(dvtest::readFile(file), textDocumentFile("saved"));

    // The next start: opening the file offers its copy; taking it restores
    // the edits, marked unsaved, without writing the file.
    DocumentManager dm;
    openAndWait(dm, file);
    ASSERT_EQ(dm.recoveryOffers.size(), 1u);
    EXPECT_EQ(dm.recoveryOffers.front(), file);
    EXPECT_TRUE(dm.restoreFromAutosave(file));
    EXPECT_TRUE(dm.recoveryOffers.empty());
    const int index = dm.indexOfPath(file);
    ASSERT_GE(index, 0);
    EXPECT_EQ(asText(dm.documents[std::size_t(index)]).content, "edited before the crash");
    EXPECT_TRUE(dm.documents[std::size_t(index)]->modified);
    EXPECT_EQ(dvtest::readFile(file), textDocumentFile("saved"));

    // The untitled drawing is kept in the recovery folder and opens again.
    const std::vector<std::string> kept = listRecoveryCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(recoveryDisplayName(kept[0]), "Untitled-SCH-1");
    EXPECT_TRUE(dm.openRecoveredDrawing(kept[0]));
    EXPECT_EQ(asText(dm.activeDocument()).content, "untitled work");
    EXPECT_EQ(dm.activeDocument()->displayName, "Untitled-SCH-1 (recovered)");

    DocumentNotices::setSink(nullptr);
    DocumentNotices::setToastSink(nullptr);
}
