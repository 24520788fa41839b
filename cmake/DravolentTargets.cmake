# One static library per top-level folder of src/ (model code), and one more per
# folder for its ui/ subfolders (code that draws with ImGui or OpenGL). Model
# libraries never see ImGui or GL headers.
#
# A folder names the other folders it calls in src/<folder>/deps.cmake:
#   set(DV_DEPS documents commands platform)   # what the model library calls
#   set(DV_UI_DEPS app)                        # what its ui library calls besides
# Calls may go both ways between two folders (static libraries may link in a
# cycle). The programs link every library inside one link group.

set(DV_FOLDERS platform app documents commands schematic pcb library AI mcp mcp-relay
               simulation fabrication exchange mechanical analysis blocks account)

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
    if(rel STREQUAL "main.cpp")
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
    foreach(d IN LISTS DV_UI_DEPS)
      dv_target_name(${d} dn)
      if(TARGET ${dn}_ui AND NOT dn STREQUAL name)
        list(APPEND ui_deps ${dn}_ui)
      endif()
      if(TARGET ${dn})
        list(APPEND ui_deps ${dn})
      endif()
    endforeach()
    target_link_libraries(${name}_ui PUBLIC ${ui_deps})
  endif()
endfunction()

# Link every model library (and, with UI, every ui library) into an executable.
function(dv_link_all target)
  cmake_parse_arguments(A "UI" "" "" ${ARGN})
  get_property(model GLOBAL PROPERTY DV_MODEL_LIBS)
  set(libs ${model})
  if(A_UI)
    get_property(ui GLOBAL PROPERTY DV_UI_LIBS)
    set(libs ${ui} ${model})
    target_link_libraries(${target} PRIVATE dv_ui_deps)
  endif()
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>" dv_model_deps)
endfunction()
