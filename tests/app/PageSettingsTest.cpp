#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/PageSettingsModel.hpp"
#include "schematic/SchematicDocument.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using namespace pagesettings;

namespace {

std::shared_ptr<SchematicDocument> sheetFile(const fs::path& path, const std::string& title, const std::string& num) {
    auto doc = std::make_shared<SchematicDocument>(path.string());
    doc->sheetSetup.title = title;
    doc->sheetSetup.sheet_num = num;
    doc->sheetSetup.sheet_total = "3";
    EXPECT_TRUE(doc->save()) << path;
    return doc;
}

SheetSetup reload(const fs::path& path) {
    SchematicDocument doc(path.string());
    EXPECT_TRUE(doc.load()) << path;
    return doc.sheetSetup;
}

TEST(PageSettings, SheetNumberingFollowsTheProjectList) {
    SheetSetup s;
    s.sheet_num = "7";
    s.sheet_total = "9";
    const std::vector<std::string> sheets{"/p/a.schxml", "/p/b.schxml"};
    EXPECT_TRUE(numberSheet(s, "/p/b.schxml", sheets));
    EXPECT_EQ(s.sheet_num, "2");
    EXPECT_EQ(s.sheet_total, "2");
    SheetSetup other;
    other.sheet_num = "7";
    EXPECT_FALSE(numberSheet(other, "/p/c.schxml", sheets));  // not in the list: kept
    EXPECT_EQ(other.sheet_num, "7");
}

TEST(PageSettings, LogoImportKeepsTheOldLogoOnFailure) {
    dvtest::TempDir dir;
    SheetSetup s;
    s.logo_base64 = "b2xk";
    dvtest::writeFile(dir / "empty.png", "");
    const LogoImport bad = importLogo(s, (dir / "empty.png").string());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "Failed to load logo image.");
    EXPECT_EQ(s.logo_base64, "b2xk");
    dvtest::writeFile(dir / "logo.png", "abc");
    const LogoImport good = importLogo(s, (dir / "logo.png").string());
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.message, "Logo imported successfully.");
    EXPECT_EQ(s.logo_base64, "YWJj");
    // A FIFO (which would block the reader) or a folder is refused at once.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    EXPECT_FALSE(importLogo(s, (dir / "pipe.png").string()).ok);
    EXPECT_FALSE(importLogo(s, dir.path().string()).ok);
    EXPECT_EQ(s.logo_base64, "YWJj");
}

TEST(PageSettings, ActiveSheetEditedInPlaceIsMarkedModified) {
    SchematicDocument sheet("/p/a.schxml");
    const SheetSetup before = sheet.sheetSetup;
    EXPECT_FALSE(markIfChanged(sheet, before));
    EXPECT_FALSE(sheet.modified);
    sheet.sheetSetup.company = "Acme";
    EXPECT_TRUE(markIfChanged(sheet, before));
    EXPECT_TRUE(sheet.modified);
}

TEST(PageSettings, OkCopiesToOpenAndClosedSheetsKeepingTheirIdentity) {
    dvtest::TempDir dir;
    auto active = sheetFile(dir / "a.schxml", "Power", "1");
    auto other = sheetFile(dir / "b.schxml", "MCU", "2");
    sheetFile(dir / "c.schxml", "IO", "3");
    active->sheetSetup.paper_size = 1;
    active->sheetSetup.company = "Acme";
    active->sheetSetup.border_color = SheetBorderColors::Cyan;
    active->sheetSetup.logo_base64 = "bmV3";
    other->modified = false;

    const std::vector<std::string> project{(dir / "a.schxml").string(), (dir / "b.schxml").string(),
                                           (dir / "c.schxml").string()};
    const ApplyResult r = applyToProject(*active, {active, other}, project, true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "Page settings updated");
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.openUpdated, 1);
    EXPECT_EQ(r.closedWritten, 1);
    EXPECT_TRUE(other->modified);
    EXPECT_EQ(other->sheetSetup.company, "Acme");
    EXPECT_EQ(other->sheetSetup.title, "MCU");
    EXPECT_EQ(other->sheetSetup.sheet_num, "2");
    // The open sheet's logo changed: its picture is to be made again.
    EXPECT_EQ(r.logoChanged, std::vector<const SchematicDocument*>{other.get()});
    const SheetSetup closed = reload(dir / "c.schxml");
    EXPECT_EQ(closed.paper_size, 1);
    EXPECT_EQ(closed.company, "Acme");
    EXPECT_EQ(closed.border_color, SheetBorderColors::Cyan);
    EXPECT_EQ(closed.title, "IO");
    EXPECT_EQ(closed.sheet_num, "3");
}

TEST(PageSettings, SheetsThatCannotBeReadOrWrittenAreReportedNotUpdated) {
    dvtest::TempDir dir;
    auto active = sheetFile(dir / "a.schxml", "Power", "1");
    fs::create_directory(dir / "folder.schxml");  // a sheet path that is no file
    const std::vector<std::string> project{(dir / "a.schxml").string(), (dir / "missing.schxml").string(),
                                           (dir / "folder.schxml").string()};
    const ApplyResult r = applyToProject(*active, {active}, project, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.failed.size(), 2u);
    EXPECT_EQ(r.message.find("Page settings updated"), std::string::npos);
    EXPECT_NE(r.message.find("missing.schxml"), std::string::npos);
    EXPECT_NE(r.message.find("folder.schxml"), std::string::npos);
}

TEST(PageSettings, SimulationSheetChangesNoOpenSheetButStillTheClosedOnes) {
    dvtest::TempDir dir;
    auto sim = std::make_shared<SchematicDocument>((dir / "run.simxml").string());
    ASSERT_TRUE(sim->isSimulation());
    sim->sheetSetup.company = "Sim Co";
    auto other = sheetFile(dir / "b.schxml", "MCU", "2");
    other->modified = false;
    sheetFile(dir / "c.schxml", "IO", "3");
    const ApplyResult r = applyToProject(*sim, {sim, other},
                                         {(dir / "b.schxml").string(), (dir / "c.schxml").string()}, true);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(other->modified);
    EXPECT_EQ(other->sheetSetup.company, "Dravolent EDA");
    EXPECT_EQ(reload(dir / "c.schxml").company, "Sim Co");
}

TEST(PageSettings, WithoutAProjectOnlyTheMessage) {
    SchematicDocument active("/p/a.schxml");
    const ApplyResult r = applyToProject(active, {}, {"/p/x.schxml"}, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "Page settings updated");
    EXPECT_EQ(r.closedWritten, 0);
}

} // namespace
