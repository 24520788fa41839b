// The nearest folder at or above a path that holds a project file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/ProjectWorkspace.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

TEST(ProjectFolderContaining, WalksUpToTheNearestProjectFile) {
    dvtest::TempDir tmp;
    const fs::path dir = fs::canonical(tmp.path());
    dvtest::EnvVar cache("DRAVOLENT_LIBRARY_CACHE", (dir / "cache").c_str());
    dvtest::writeFile(dir / "P" / "P.prjxml", "");
    dvtest::writeFile(dir / "P" / "a" / "b" / "c" / "d" / "deep.kicad_sym", "");
    dvtest::writeFile(dir / "P" / "Inner" / "Inner.prjxml", "");
    dvtest::writeFile(dir / "P" / "folder.kicad_sym" / "x", "");  // a folder named like a library
    fs::create_directories(dir / "P" / "not.prjxml" / "inside");   // a folder is no project file
    dvtest::writeFile(dir / "cache" / "Cached.prjxml", "");
    dvtest::writeFile(dir / "cache" / "repos" / "lib" / "r.kicad_mod", "");
    dvtest::writeFile(dir / "lone" / "x.kicad_mod", "");
    const std::string p = (dir / "P").string();
    struct Case {
        fs::path path;
        std::string project;
    } cases[] = {
        {dir / "P" / "a" / "b" / "c" / "d" / "deep.kicad_sym", p},  // any number of levels up
        {dir / "P" / "a" / "b", p},                                 // an existing folder: from itself
        {dir / "P", p},
        {dir / "P" / "P.prjxml", p},                                // a project file: its folder
        {dir / "P" / "Inner" / "x.kicad_mod", (dir / "P" / "Inner").string()},  // the nearest
        {dir / "P" / "Inner", (dir / "P" / "Inner").string()},
        {dir / "P" / "folder.kicad_sym", p},                        // library extension: the parent
        {dir / "P" / "not.prjxml" / "inside", p},
        {dir / "P" / "missing" / "file.txt", p},
        {dir / "P" / "a" / "b" / "", p},                            // trailing separator
        {dir / "lone" / "x.kicad_mod", ""},
        {dir / "cache" / "repos" / "lib" / "r.kicad_mod", ""},     // the walk stops at the cache folder
        {dir / "cache" / "c.kicad_mod", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectFolderContaining(c.path.string()), c.project) << c.path;
        EXPECT_EQ(projectFolderContaining(c.path.string()), c.project) << c.path << " (remembered)";
    }
}

} // namespace
