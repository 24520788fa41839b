# One static library per top-level folder of src/ (model code), and one more per
# folder for its ui/ subfolders (code that draws with ImGui or OpenGL). Model
# libraries never see ImGui or GL headers.
#
# The folders stand in layers (cmake/Layers.cmake). A folder names the lower
# folders it includes in src/<folder>/deps.cmake:
#   set(DV_DEPS platform core documents)  # what the model library includes
#   set(DV_UI_DEPS uikit pcb)             # what its ui library includes besides
# tools/layers checks both lists against the code. Every link points down the
# layers, so the programs link the libraries top first in one pass: a call to
# a higher library does not link.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(dv_target_name folder out)
  string(TOLOWER "${folder}" n)
  string(REPLACE "-" "_" n "${n}")
  set(${out} "${n}" PARENT_SCOPE)
endfunction()

# dv_folder_libraries(<folder>): builds <name> and <name>_ui from src/<folder>.
function(dv_folder_libraries folder)
  dv_target_name(${folder} name)
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(model "")
  set(ui "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${dir} ${f})
    if(rel STREQUAL "main.cpp" OR rel STREQUAL "ui/main.cpp")
      continue()
    endif()
    if(rel MATCHES "(^|/)ui/")
      list(APPEND ui ${f})
    else()
      list(APPEND model ${f})
    endif()
  endforeach()

  # A folder whose subsystem has no code yet has no library.
  if(model)
    add_library(${name} STATIC ${model})
    target_link_libraries(${name} PUBLIC dv_model_deps)
    set_property(GLOBAL APPEND PROPERTY DV_MODEL_LIBS ${name})
  endif()

  if(ui)
    add_library(${name}_ui STATIC ${ui})
    target_link_libraries(${name}_ui PUBLIC dv_model_deps dv_ui_deps)
    set_property(GLOBAL APPEND PROPERTY DV_UI_LIBS ${name}_ui)
  endif()
endfunction()

# Second pass, once every library exists: link each to the folders it names.
function(dv_link_folder_deps folder)
  dv_target_name(${folder} name)
  set(DV_DEPS "")
  set(DV_UI_DEPS "")
  set(file ${PROJECT_SOURCE_DIR}/src/${folder}/deps.cmake)
  if(EXISTS ${file})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    include(${file})
  endif()
  set(model_deps "")
  foreach(d IN LISTS DV_DEPS)
    dv_target_name(${d} dn)
    if(TARGET ${dn} AND NOT dn STREQUAL name)
      list(APPEND model_deps ${dn})
    endif()
  endforeach()
  if(TARGET ${name} AND model_deps)
    target_link_libraries(${name} PUBLIC ${model_deps})
  endif()
  if(TARGET ${name}_ui)
    set(ui_deps "")
    if(TARGET ${name})
      list(APPEND ui_deps ${name})
    endif()
    list(APPEND ui_deps ${model_deps})
    foreach(d IN LISTS DV_DEPS DV_UI_DEPS)
      dv_target_name(${d} dn)
      if(dn STREQUAL name)
        continue()
      endif()
      # Only the composition root (app_ui) uses other folders' interfaces;
      # every interface uses the widget kit.
      if(TARGET ${dn}_ui AND (name STREQUAL "app" OR dn STREQUAL "uikit"))
        list(APPEND ui_deps ${dn}_ui)
      endif()
      if(TARGET ${dn})
        list(APPEND ui_deps ${dn})
      endif()
    endforeach()
    target_link_libraries(${name}_ui PUBLIC ${ui_deps})
  endif()
endfunction()

# Link every model library (and, with UI, every ui library) into an executable,
# top of the layers first.
function(dv_link_all target)
  cmake_parse_arguments(A "UI" "" "" ${ARGN})
  set(libs "")
  if(A_UI)
    get_property(ui GLOBAL PROPERTY DV_UI_LIBS)
    list(REVERSE ui)
    # app_ui first, uikit_ui (under every other interface) last.
    foreach(first IN ITEMS app_ui)
      if(first IN_LIST ui)
        list(REMOVE_ITEM ui ${first})
        list(PREPEND ui ${first})
      endif()
    endforeach()
    if("uikit_ui" IN_LIST ui)
      list(REMOVE_ITEM ui uikit_ui)
      list(APPEND ui uikit_ui)
    endif()
    list(APPEND libs ${ui})
    target_link_libraries(${target} PRIVATE dv_ui_deps)
  endif()
  get_property(model GLOBAL PROPERTY DV_MODEL_LIBS)
  list(REVERSE model)
  list(APPEND libs ${model})
  target_link_libraries(${target} PRIVATE ${libs} dv_model_deps)
endfunction()
