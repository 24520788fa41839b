# Everything comes from Debian's packages (see tools/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

# Libraries every model library may use.
add_library(dv_model_deps INTERFACE)
target_include_directories(dv_model_deps INTERFACE ${PROJECT_SOURCE_DIR}/src ${STB_INCLUDE_DIR})
target_link_libraries(dv_model_deps INTERFACE
  nlohmann_json::nlohmann_json pugixml::pugixml SQLite::SQLite3 CURL::libcurl
  PkgConfig::POLYCLIPPING PkgConfig::LIBZIP PkgConfig::SODIUM
  Threads::Threads ${CMAKE_DL_LIBS})
target_compile_definitions(dv_model_deps INTERFACE
  DV_VERSION="${PROJECT_VERSION}"
  DV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Libraries only the ui/ code may use.
add_library(dv_ui_deps INTERFACE)
target_link_libraries(dv_ui_deps INTERFACE PkgConfig::IMGUI PkgConfig::GLFW PkgConfig::GLEW OpenGL::GL)

# Heavy libraries: linked only by the few files' libraries that need them.
# OpenCASCADE and Assimp are looked up when the mechanical subsystem uses them.
