// The shell's own start-up wiring connects the schematic files to the active
// project: a sheet of a project opened in the running program resolves its
// part sources and pictures against the project and its library folder, and
// saving it copies the files it uses into that library folder. Nothing here
// installs the project-library hooks: the GUI manager's start-up does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/AppEntry.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "schematic/SchematicDocument.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// A project "amp" whose library folder is "lib_amp" (not "lib", so that a
// mix-up of the two shows). Its sheet names a symbol, footprint and model
// kept elsewhere in the project, a picture in the library folder ("lib/"),
// and a picture elsewhere in the project.
const char* const kProject =
    "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib_amp</LibFolder>"
    "</Settings><Schematics><File>amp.schxml</File></Schematics><PCBs/><Libraries/></DravolentProject>\n";

const char* const kSheet = R"(<?xml version="1.0"?>
<schematic>
	<components>
		<component id="U1" type="OPAMP" x="100" y="100" sourceFolderPath="parts/opamp.kicad_sym" footprint="Package:SOIC8">
			<value>OPA1</value>
			<designatorAttribute content="U1"/>
		</component>
	</components>
	<graphics>
		<images>
			<image id="1"><path>lib/logo.png</path></image>
			<image id="2"><path>art/board.png</path></image>
		</images>
	</graphics>
</schematic>
)";

class ProjectLibraryWiring : public testing::Test {
protected:
    void SetUp() override {
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
        GUIManager& gui = GUIManager::instance();
        if (!gui.initialised()) {
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            ::setenv("DRAVOLENT_LIBRARY_CACHE", (home / "cache").c_str(), 1);
            gui.skipSessionRestore = true;
            try {
                gui.init();
            } catch (const std::exception& e) {
                DV_NO_DISPLAY(e.what());
            }
        }
        state.window = gui.mainWindow();
        ProjectManager::instance().clear();
    }
    void TearDown() override {
        GUIManager& gui = GUIManager::instance();
        DocumentManager& dm = gui.documents();
        while (!dm.documents.empty()) dm.close(static_cast<int>(dm.documents.size()) - 1);
        ProjectManager::instance().clear();
        gui.setOpenProjectPath("");
        if (state.window) runFrame(state, false);
    }

    // Frames until the condition holds (at most a few seconds of frames).
    template <class Done>
    bool framesUntil(Done done) {
        for (int i = 0; i < 600 && !done(); ++i) runFrame(state, false);
        return done();
    }

    dvtest::TempDir home;
    dvtest::TempDir dir;
    FrameLoopState state;
};

} // namespace

TEST_F(ProjectLibraryWiring, ASheetOfTheOpenProjectResolvesAndSavingLocalisesItsFiles) {
    GUIManager& gui = GUIManager::instance();
    const fs::path project = dir / "amp";
    const fs::path lib = project / "lib_amp";
    dvtest::writeFile(project / "amp.prjxml", kProject);
    dvtest::writeFile(project / "amp.schxml", kSheet);
    dvtest::writeFile(project / "parts" / "opamp.kicad_sym", "(kicad_symbol_lib (symbol \"OPAMP\"))");
    dvtest::writeFile(project / "parts" / "SOIC8.kicad_mod", "(footprint \"SOIC8\")");
    dvtest::writeFile(project / "parts" / "OPAMP.step", "ISO-10303-21;");
    dvtest::writeFile(lib / "logo.png", "logo bytes");
    dvtest::writeFile(project / "art" / "board.png", "board bytes");

    // The project opens through the shell's own job, its sheet through the
    // document manager's background open.
    const std::string projectFile = (project / "amp.prjxml").string();
    gui.openProjectInBackground(projectFile);
    ASSERT_TRUE(framesUntil([&] { return ProjectManager::instance().activeKey == projectFile; }));
    DocumentManager& dm = gui.documents();
    dm.queueOpen((project / "amp.schxml").string());
    ASSERT_TRUE(framesUntil([&] { return dm.indexOfPath((project / "amp.schxml").string()) >= 0; }));
    auto sheet = std::dynamic_pointer_cast<SchematicDocument>(dm.activeDocument());
    ASSERT_NE(sheet, nullptr);

    // Read: the part source against the project folder, the "lib/" picture
    // against the library folder, the other picture against the project.
    ASSERT_EQ(sheet->sheet.components.size(), 1u);
    EXPECT_EQ(sheet->sheet.components[0].sourceFolderPath, (project / "parts" / "opamp.kicad_sym").string());
    ASSERT_EQ(sheet->graphics.images.size(), 2u);
    EXPECT_EQ(sheet->graphics.images.at(1).path, (lib / "logo.png").string());
    EXPECT_EQ(sheet->graphics.images.at(2).path, (project / "art" / "board.png").string());

    // Saved: the files the sheet uses are copied into the library folder and
    // named from there; the picture already there stays where it is.
    sheet->setModified(true);
    ASSERT_TRUE(dm.saveActive(false));
    struct Copied {
        const char* name;
        fs::path source;
    };
    for (const Copied& c : {Copied{"opamp.kicad_sym", project / "parts" / "opamp.kicad_sym"},
                            Copied{"SOIC8.kicad_mod", project / "parts" / "SOIC8.kicad_mod"},
                            Copied{"OPAMP.step", project / "parts" / "OPAMP.step"},
                            Copied{"board.png", project / "art" / "board.png"}}) {
        ASSERT_TRUE(fs::is_regular_file(lib / c.name)) << c.name;
        EXPECT_EQ(dvtest::readFile(lib / c.name), dvtest::readFile(c.source)) << c.name;
    }
    EXPECT_EQ(dvtest::readFile(lib / "logo.png"), "logo bytes");
    EXPECT_FALSE(fs::exists(project / "lib")) << "the library folder is lib_amp, not lib";

    const std::string written = dvtest::readFile(project / "amp.schxml");
    EXPECT_NE(written.find("sourceFolderPath=\"lib/opamp.kicad_sym\""), std::string::npos) << written;
    EXPECT_NE(written.find("<path>lib/logo.png</path>"), std::string::npos) << written;
    EXPECT_NE(written.find("<path>lib/board.png</path>"), std::string::npos) << written;
    EXPECT_EQ(written.find(project.string()), std::string::npos) << "no absolute path is written: " << written;

    // The copied files join the project's library list, in memory and in its file.
    const std::string projectText = dvtest::readFile(project / "amp.prjxml");
    for (const char* name : {"opamp.kicad_sym", "SOIC8.kicad_mod", "OPAMP.step", "board.png"}) {
        EXPECT_EQ(ProjectManager::instance().activeLibraryNames().count(name), 1u) << name;
        EXPECT_NE(projectText.find(std::string("<Library path=\"lib_amp/") + name + "\" />"), std::string::npos)
            << name << "\n"
            << projectText;
    }
}
