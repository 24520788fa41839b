// Recovery copies and auto-save, up to a crash and the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "documents/Recovery.hpp"

namespace fs = std::filesystem;

namespace {

class RecoveryTest : public ProjectTest {
protected:
    fs::path recovery() const { return home.path() / "data" / "Dravolent" / "recovery"; }

    // Makes a file look older, so a copy written now is newer.
    static void age(const std::string& path)
    {
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::minutes(5));
    }
};

} // namespace

TEST_F(RecoveryTest, CopiesLiveInTheUsersOwnDataFolder)
{
    EXPECT_EQ(recoveryFolder(), recovery());
    DocumentManager dm;
    dm.newSchematic();
    asText(dm.activeDocument()).edit("unsaved");
    ASSERT_EQ(dm.autosaveNow(), 1);
    const fs::path copy = dm.activeDocument()->recoveryPath;
    EXPECT_EQ(copy.parent_path(), recovery());
    // Only the person can reach the folder of their unsaved work.
    struct stat st {};
    ASSERT_EQ(::stat(recovery().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_TRUE(noticed("Auto-saved a recovery copy of 1 drawing (your files are unchanged)", 0));
}

TEST_F(RecoveryTest, NamesOfCopies)
{
    const std::string stamp = recoveryStamp();
    EXPECT_NE(recoveryStamp(), stamp);  // the counter separates copies of one second
    EXPECT_TRUE(std::regex_match(stamp, std::regex("[0-9]{8}-[0-9]{6}-[0-9]+"))) << stamp;

    struct Case {
        std::string display;
        std::string file;
        std::string shown;
    };
    for (const Case& c : {Case{"Untitled-SCH-1", "Untitled-SCH-1-", "Untitled-SCH-1"},
                          Case{"Power Board", "Power_Board-", "Power Board"},
                          Case{"%%", "__-", "  "},
                          Case{"", "untitled-", "untitled"}}) {
        const fs::path p = recoveryCopyPath(c.display, ".schxml", stamp);
        EXPECT_EQ(p.parent_path(), recovery());
        EXPECT_EQ(p.filename().string(), c.file + stamp + ".schxml") << c.display;
        EXPECT_EQ(recoveryDisplayName(p.string()), c.shown) << c.display;
    }
    EXPECT_EQ(recoveryDisplayName("/r/Power_Board-20260101-120000-2.schxml"), "Power Board");
    EXPECT_EQ(recoveryDisplayName("/r/-.schxml"), "-");
    EXPECT_EQ(autosavePath("/p/a.schxml"), "/p/a.schxml.autosave");
    EXPECT_EQ(fileTimeText((dir / "none").string()), "");
}

TEST_F(RecoveryTest, OnlyANewerCopyThatHoldsSomethingIsOffered)
{
    const std::string doc = put("a.schxml", textDocumentFile("disk"));
    EXPECT_FALSE(hasNewerAutosave(doc));
    put("a.schxml.autosave", "");
    age(doc);
    EXPECT_FALSE(hasNewerAutosave(doc));  // zero bytes: never offered
    put("a.schxml.autosave", textDocumentFile("edits"));
    age(doc);
    EXPECT_TRUE(hasNewerAutosave(doc));
    for (int i = 0; i < 3; ++i)
        age(doc + ".autosave");
    EXPECT_FALSE(hasNewerAutosave(doc));  // older than the file
    fs::remove(doc);
    EXPECT_TRUE(hasNewerAutosave(doc));  // the file itself is gone
}

TEST_F(RecoveryTest, APassWritesOnlyWhatChanged)
{
    const std::string file = put("a.schxml", textDocumentFile("disk"));
    DocumentManager dm;
    dm.queueOpen(file);
    pollUntilIdle(dm);
    auto doc = dm.activeDocument();
    EXPECT_EQ(dm.autosaveNow(), 0);  // nothing unsaved

    asText(doc).edit("edit 1");
    EXPECT_EQ(dm.autosaveNow(), 1);
    EXPECT_EQ(doc->recoveryPath, file + ".autosave");
    EXPECT_EQ(dvtest::readFile(file), textDocumentFile("disk"));  // the person's file is untouched
    EXPECT_EQ(dvtest::readFile(file + ".autosave"), textDocumentFile("edit 1"));
    EXPECT_EQ(dm.autosaveNow(), 0);  // unchanged since the copy

    // Saved after the copy: the copy goes at the next pass.
    ASSERT_TRUE(dm.saveActive(false));
    asText(doc).edit("edit 2");
    EXPECT_EQ(dm.autosaveNow(), 1);
    doc->modified = false;
    EXPECT_EQ(dm.autosaveNow(), 0);
    EXPECT_FALSE(fs::exists(file + ".autosave"));
    EXPECT_EQ(doc->recoveryPath, "");

    // A copy that cannot be written: a warning, the fields stay.
    asText(doc).edit("edit 3");
    asText(doc).failWrites = true;
    notices.clear();
    EXPECT_EQ(dm.autosaveNow(), 0);
    EXPECT_TRUE(noticed("Auto-save could not write a recovery copy of a.schxml", 2));
    EXPECT_EQ(doc->recoveryPath, "");
}

TEST_F(RecoveryTest, AnUntitledDrawingKeepsItsCopyNameUntilSaved)
{
    DocumentManager dm;
    dm.newSchematic();
    auto doc = dm.activeDocument();
    asText(doc).edit("v1");
    ASSERT_EQ(dm.autosaveNow(), 1);
    const std::string first = doc->recoveryPath;
    asText(doc).edit("v2");
    ASSERT_EQ(dm.autosaveNow(), 1);
    EXPECT_EQ(doc->recoveryPath, first);
    EXPECT_EQ(dvtest::readFile(first), textDocumentFile("v2"));

    // Saved under a path and changed again: the copy moves beside the file.
    dm.saveDialog = [&](const DocumentManager::SaveDialogRequest&) { return (dir / "named.schxml").string(); };
    ASSERT_TRUE(dm.saveActive(false));
    EXPECT_FALSE(fs::exists(first));
    asText(doc).edit("v3");
    ASSERT_EQ(dm.autosaveNow(), 1);
    EXPECT_EQ(doc->recoveryPath, (dir / "named.schxml.autosave").string());
}

TEST_F(RecoveryTest, TheFirstPassWaitsForTheInterval)
{
    DocumentManager dm;
    dm.newSchematic();
    asText(dm.activeDocument()).edit("x");
    dm.autosaveTick();
    EXPECT_TRUE(dm.activeDocument()->recoveryPath.empty());
    dm.autosaveEnabled = false;
    dm.autosaveIntervalSeconds = 0;
    dm.autosaveTick();
    EXPECT_TRUE(dm.activeDocument()->recoveryPath.empty());
    dm.autosaveEnabled = true;
    dm.autosaveTick();
    EXPECT_FALSE(dm.activeDocument()->recoveryPath.empty());
}

TEST_F(RecoveryTest, AfterACrashTheNextStartOffersAndRestoresTheEdits)
{
    const std::string sheet = put("P/main.schxml", textDocumentFile("saved sheet"));
    age(sheet);
    {
        // The first run: a titled sheet and an untitled board get edits, the
        // auto-save pass runs, then the program dies without saving.
        DocumentManager run1;
        run1.queueOpen(sheet);
        pollUntilIdle(run1);
        asText(run1.activeDocument()).edit("edited sheet");
        run1.newPcb();
        asText(run1.activeDocument()).edit("edited board");
        run1.autosaveIntervalSeconds = 0;
        run1.autosaveTick();
        EXPECT_TRUE(noticed("Auto-saved a recovery copy of 2 drawings (your files are unchanged)", 0));
    }  // destroyed without saving: the crash
    ProjectManager::instance().clear();
    EXPECT_EQ(dvtest::readFile(sheet), textDocumentFile("saved sheet"));

    // The next run starts from nothing.
    DocumentManager run2;
    const std::vector<std::string> copies = listRecoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(recoveryDisplayName(copies[0]), "Untitled-PCB-1");
    EXPECT_FALSE(fileTimeText(copies[0]).empty());

    run2.queueOpen(sheet);
    pollUntilIdle(run2);
    ASSERT_EQ(run2.recoveryOffers, (std::deque<std::string>{sheet}));
    ASSERT_TRUE(run2.restoreFromAutosave(sheet));
    auto restored = run2.activeDocument();
    EXPECT_EQ(asText(restored).content, "edited sheet");
    EXPECT_EQ(restored->path, sheet);
    EXPECT_EQ(restored->displayName, "main.schxml");
    EXPECT_TRUE(restored->modified);
    EXPECT_TRUE(run2.recoveryOffers.empty());
    EXPECT_TRUE(noticed("Recovered unsaved changes to main.schxml \xE2\x80\x94 save to keep them", 1));

    ASSERT_TRUE(run2.openRecoveredDrawing(copies[0]));
    auto board = run2.activeDocument();
    EXPECT_EQ(board->documentType(), 2);
    EXPECT_EQ(asText(board).content, "edited board");
    EXPECT_TRUE(board->untitled);
    EXPECT_TRUE(board->path.empty());
    EXPECT_TRUE(board->modified);
    EXPECT_EQ(board->displayName, "Untitled-PCB-1 (recovered)");
    EXPECT_EQ(run2.autosaveNow(), 0);  // both copies already hold what is open
    EXPECT_TRUE(fs::exists(copies[0]));

    // Saving the sheet makes its copy go.
    run2.activeIndex = 0;
    ASSERT_TRUE(run2.saveActive(false));
    EXPECT_EQ(dvtest::readFile(sheet), textDocumentFile("edited sheet"));
    EXPECT_FALSE(fs::exists(sheet + ".autosave"));
}

TEST_F(RecoveryTest, RestoringNeverDropsEditsMadeMeanwhile)
{
    const std::string sheet = put("s.schxml", textDocumentFile("disk"));
    put("s.schxml.autosave", textDocumentFile("copy"));
    age(sheet);
    DocumentManager dm;
    dm.queueOpen(sheet);
    pollUntilIdle(dm);
    ASSERT_EQ(dm.recoveryOffers.size(), 1u);
    asText(dm.activeDocument()).edit("typed after opening");
    EXPECT_FALSE(dm.restoreFromAutosave(sheet));
    EXPECT_EQ(asText(dm.activeDocument()).content, "typed after opening");
    EXPECT_EQ(dm.recoveryOffers.size(), 1u);
    EXPECT_TRUE(noticed("Recovery copy of s.schxml not restored", 2));

    dm.discardAutosave(sheet);
    EXPECT_TRUE(dm.recoveryOffers.empty());
    EXPECT_FALSE(fs::exists(sheet + ".autosave"));

    // A document closed meanwhile: false, nothing said.
    notices.clear();
    EXPECT_FALSE(dm.restoreFromAutosave((dir / "closed.schxml").string()));
    EXPECT_TRUE(notices.empty());

    // A copy that cannot be read stays where it is.
    const std::string bad = put("b.schxml", textDocumentFile("disk"));
    put("b.schxml.autosave", "garbage");
    dm.queueOpen(bad);
    pollUntilIdle(dm);
    EXPECT_FALSE(dm.restoreFromAutosave(bad));
    EXPECT_TRUE(noticed("Could not read the recovery copy of b.schxml; it is kept at " + bad + ".autosave", 3));
    EXPECT_TRUE(fs::exists(bad + ".autosave"));
}

TEST_F(RecoveryTest, CopiesReopenAsTheirKind)
{
    fs::create_directories(recovery());
    const auto sim = recovery() / "Filter-20260101-120000-1.simxml";
    const auto sch = recovery() / "Amp-20260101-120000-2.schxml";
    dvtest::writeFile(sim, textDocumentFile("sim"));
    dvtest::writeFile(sch, textDocumentFile("sch"));
    dvtest::writeFile(recovery() / "Empty-20260101-120000-3.schxml", "");
    dvtest::writeFile(recovery() / "notes.txt", "x");
    fs::last_write_time(sch, fs::last_write_time(sim) + std::chrono::seconds(10));

    EXPECT_EQ(listRecoveryCopies(), (std::vector<std::string>{sch.string(), sim.string()}));
    DocumentManager dm;
    ASSERT_TRUE(dm.openRecoveredDrawing(sim.string()));
    EXPECT_TRUE(dm.activeDocument()->isSimulation());
    ASSERT_TRUE(dm.openRecoveredDrawing(sch.string()));
    EXPECT_FALSE(dm.activeDocument()->isSimulation());
    EXPECT_EQ(dm.activeDocument()->displayName, "Amp (recovered)");

    const auto broken = recovery() / "Bad-20260101-120000-4.pcbxml";
    dvtest::writeFile(broken, "not a board");
    EXPECT_FALSE(dm.openRecoveredDrawing(broken.string()));
    EXPECT_TRUE(noticed("Could not read the recovered drawing " + broken.string(), 3));
    EXPECT_TRUE(fs::exists(broken));
}
