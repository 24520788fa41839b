// Closing with unsaved changes: each request, each answer, and the project
// membership that decides which documents a named project closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ClosingFlow.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/TextDocument.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

struct Harness {
    dvtest::TempDir dir;
    DocumentManager dm;
    int windowCloses = 0;
    int detaches = 0;
    std::string openProject;
    std::vector<std::string> closedProjects;
    std::vector<std::string> posted;  // document notices ("Closed: ...") in order
    std::unique_ptr<Closing::Flow> flow;

    Harness() {
        registerTextDocuments();
        DocumentNotices::setSink([this](const std::string& m, int) { posted.push_back(m); });
        DocumentNotices::setToastSink([](int, const std::string&, const std::string&) {});
        dm.saveDialog = [](const DocumentManager::SaveDialogRequest&) { return std::string(); };
        Closing::Host host;
        host.closeMainWindow = [this] { ++windowCloses; };
        host.detachProject = [this] {
            ++detaches;
            openProject.clear();
        };
        host.openProjectPath = [this] { return openProject; };
        host.closeProjectRecord = [this](const std::string& f) { closedProjects.push_back(f); };
        flow = std::make_unique<Closing::Flow>(dm, std::move(host));
    }
    ~Harness() {
        DocumentNotices::setSink(nullptr);
        DocumentNotices::setToastSink(nullptr);
    }

    std::shared_ptr<TextDocument> add(const std::string& relative, bool modified = false) {
        const fs::path p = dir / relative;
        fs::create_directories(p.parent_path());
        dvtest::writeFile(p, textDocumentFile("saved"));
        auto doc = std::make_shared<TextDocument>(p.string(), false, 1, false);
        doc->load();
        if (modified) doc->edit("edited");
        dm.addDocument(doc);
        return doc;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& d : dm.documents) out.push_back(d->displayName);
        return out;
    }
};

} // namespace

TEST(ClosingFlow, QuitWithNothingModifiedClosesAtOnce) {
    Harness h;
    h.add("a.schxml");
    h.flow->requestQuit();
    EXPECT_EQ(h.windowCloses, 1);
    EXPECT_FALSE(h.flow->pending());
}

TEST(ClosingFlow, QuitDiscardDeletesRecoveryCopiesAndCloses) {
    Harness h;
    auto a = h.add("a.schxml", true);
    auto b = h.add("b.schxml");
    ASSERT_EQ(h.dm.autosaveNow(), 1);
    ASSERT_TRUE(fs::exists(a->path + ".autosave"));

    h.flow->requestQuit();
    EXPECT_EQ(h.windowCloses, 0);
    ASSERT_TRUE(h.flow->pending());
    EXPECT_EQ(h.flow->subject(), Closing::Subject::Quit);
    EXPECT_EQ(h.flow->question(), "You have unsaved documents. Save changes before exiting?");

    EXPECT_EQ(h.flow->answer(Closing::Answer::Discard), Closing::Outcome::Closed);
    EXPECT_EQ(h.windowCloses, 1);
    EXPECT_FALSE(fs::exists(a->path + ".autosave"));
    EXPECT_FALSE(h.dm.autosaveEnabled);  // nothing new is written before the program ends
    EXPECT_EQ(dvtest::readFile(a->path), textDocumentFile("saved"));  // the file itself untouched
    EXPECT_FALSE(h.flow->pending());
}

TEST(ClosingFlow, QuitSaveGoesOnOnlyWhenEverySaveSucceeded) {
    {
        Harness h;
        auto a = h.add("a.schxml", true);
        auto b = h.add("b.schxml", true);
        h.flow->requestQuit();
        EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::Closed);
        EXPECT_EQ(h.windowCloses, 1);
        EXPECT_EQ(dvtest::readFile(a->path), textDocumentFile("edited"));
        EXPECT_EQ(dvtest::readFile(b->path), textDocumentFile("edited"));
    }
    {
        // A failed write stops the exit; the later document is not touched.
        Harness h;
        auto a = h.add("a.schxml", true);
        auto b = h.add("b.schxml", true);
        a->failWrites = true;
        h.flow->requestQuit();
        EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::SaveFailed);
        EXPECT_EQ(h.windowCloses, 0);
        EXPECT_FALSE(h.flow->pending());
        EXPECT_TRUE(a->modified);
        EXPECT_TRUE(b->modified);
        EXPECT_EQ(h.dm.documents.size(), 2u);
        // Asked again, and this time the write works.
        a->failWrites = false;
        h.flow->requestQuit();
        EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::Closed);
        EXPECT_EQ(h.windowCloses, 1);
    }
    {
        // An untitled drawing whose save dialog is cancelled stops the exit too.
        Harness h;
        h.dm.newSchematic();
        auto untitled = h.dm.activeDocument();
        untitled->setModified(true);
        h.flow->requestQuit();
        EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::SaveFailed);
        EXPECT_EQ(h.windowCloses, 0);
        EXPECT_TRUE(untitled->modified);
        // With a place chosen it is written and the program closes.
        const std::string target = (h.dir / "chosen.schxml").string();
        h.dm.saveDialog = [target](const DocumentManager::SaveDialogRequest&) { return target; };
        h.flow->requestQuit();
        EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::Closed);
        EXPECT_EQ(h.windowCloses, 1);
        EXPECT_TRUE(fs::exists(target));
    }
}

TEST(ClosingFlow, DocumentRequestActsOnItsOwnDocumentWhateverTheTabOrder) {
    Harness h;
    auto a = h.add("a.schxml");
    auto b = h.add("b.schxml", true);
    auto c = h.add("c.schxml");
    h.flow->closeDocument(b);
    ASSERT_TRUE(h.flow->pending());
    EXPECT_EQ(h.flow->question(), "Save changes to 'b.schxml' before closing?");
    // Another tab closes meanwhile: b moves to index 0, c to index 1.
    h.dm.close(0);
    EXPECT_EQ(h.flow->answer(Closing::Answer::Discard), Closing::Outcome::Closed);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"c.schxml"}));
    EXPECT_EQ(dvtest::readFile(b->path), textDocumentFile("saved"));

    // A request whose document has gone asks about "Unknown" and closes nothing.
    auto d = h.add("d.schxml", true);
    h.flow->closeDocument(d);
    h.dm.close(1);
    EXPECT_EQ(h.flow->question(), "Save changes to 'Unknown' before closing?");
    EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::Closed);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"c.schxml"}));
}

TEST(ClosingFlow, DocumentSaveWritesThenClosesAndUnmodifiedClosesAtOnce) {
    Harness h;
    auto a = h.add("a.schxml", true);
    auto b = h.add("b.schxml");
    h.flow->closeDocument(b);
    EXPECT_FALSE(h.flow->pending());
    EXPECT_EQ(h.names(), (std::vector<std::string>{"a.schxml"}));

    h.dm.activeIndex = 0;
    h.flow->closeActiveDocument();
    ASSERT_TRUE(h.flow->pending());
    EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::Closed);
    EXPECT_TRUE(h.dm.documents.empty());
    EXPECT_EQ(dvtest::readFile(a->path), textDocumentFile("edited"));
}

TEST(ClosingFlow, CancelLeavesEverythingAndALaterRequestAsksAgain) {
    Harness h;
    auto a = h.add("a.schxml", true);
    h.flow->closeProject();
    EXPECT_EQ(h.flow->subject(), Closing::Subject::Project);
    // The close button while the dialog is open switches it to quitting.
    h.flow->requestQuit();
    EXPECT_EQ(h.flow->subject(), Closing::Subject::Quit);
    EXPECT_EQ(h.flow->answer(Closing::Answer::Cancel), Closing::Outcome::Cancelled);
    EXPECT_FALSE(h.flow->pending());
    EXPECT_EQ(h.windowCloses, 0);
    EXPECT_EQ(h.detaches, 0);
    EXPECT_TRUE(a->modified);
    EXPECT_EQ(h.dm.documents.size(), 1u);
    EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::NoRequest);

    h.flow->closeProject();
    EXPECT_EQ(h.flow->subject(), Closing::Subject::Project);
    EXPECT_EQ(h.flow->question(), "Save changes to all open documents before closing project?");
    EXPECT_EQ(h.flow->answer(Closing::Answer::Discard), Closing::Outcome::Closed);
    EXPECT_TRUE(h.dm.documents.empty());
    EXPECT_EQ(h.detaches, 1);
    EXPECT_EQ(dvtest::readFile(a->path), textDocumentFile("saved"));
}

TEST(ClosingFlow, NamedProjectClosesItsOwnDocumentsInDescendingOrder) {
    Harness h;
    const fs::path project = h.dir / "proj" / "p.prjxml";
    fs::create_directories(project.parent_path());
    dvtest::writeFile(project,
                      "<DravolentProject version=\"1.2\"><Schematics><File>../shared/listed.schxml</File>"
                      "</Schematics><PCBs><File>board.pcbxml</File></PCBs></DravolentProject>");
    h.add("other/x.schxml");            // 0: a sibling folder: not the project's
    h.add("proj/board.pcbxml");         // 1: listed
    h.add("proj-2/y.schxml");           // 2: a folder that only starts alike
    h.add("proj/sub/inner.schxml");     // 3: inside the folder, not listed
    h.add("shared/listed.schxml");      // 4: listed, outside the folder
    EXPECT_EQ(Closing::documentsOfProject(h.dm, project.string()), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(Closing::documentsOfProject(h.dm, (h.dir / "missing.prjxml").string()).empty());

    h.openProject = project.string();
    h.posted.clear();
    h.flow->closeProjectFile(project.string());
    EXPECT_FALSE(h.flow->pending());
    EXPECT_EQ(h.names(), (std::vector<std::string>{"x.schxml", "y.schxml"}));
    EXPECT_EQ(h.posted, (std::vector<std::string>{"Closed: listed.schxml", "Closed: inner.schxml",
                                                   "Closed: board.pcbxml"}));
    EXPECT_EQ(h.closedProjects, (std::vector<std::string>{project.string()}));
    EXPECT_EQ(h.detaches, 1);
}

TEST(ClosingFlow, NamedProjectWithAModifiedDocumentAsksAndSavesOnlyItsOwn) {
    Harness h;
    const fs::path project = h.dir / "proj" / "p.prjxml";
    fs::create_directories(project.parent_path());
    dvtest::writeFile(project, "<DravolentProject version=\"1.2\"><Schematics/><PCBs/></DravolentProject>");
    auto outside = h.add("elsewhere/o.schxml", true);
    auto inside = h.add("proj/i.schxml", true);
    h.openProject = "/some/other.prjxml";
    h.flow->closeProjectFile(project.string());
    ASSERT_EQ(h.flow->subject(), Closing::Subject::NamedProject);
    EXPECT_EQ(h.flow->question(), "Save changes to all open documents before closing '" + project.string() + "'?");
    EXPECT_EQ(h.flow->answer(Closing::Answer::Save), Closing::Outcome::Closed);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"o.schxml"}));
    EXPECT_TRUE(outside->modified);
    EXPECT_EQ(dvtest::readFile(inside->path), textDocumentFile("edited"));
    EXPECT_EQ(h.detaches, 0);  // not the interface's project
}
