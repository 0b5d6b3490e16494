# Hot-update modules: shared libraries that the game loads from bytes at run time. They link to
# the project's core and loader libraries, which the process has loaded already, and have no
# run path: nothing a module needs is ever looked up on disk, so a module loads only beside the
# libraries (and, for the hotfix, the model) already in the process.

set(VYR_HOT_UPDATE_SONAME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteHotUpdateSoname.cmake)

# vyr_add_hot_update_module(<name> SOURCES <files...> [SYMBOLIC] [UNIQUE_SONAME] [MODULES <targets...>])
#   SYMBOLIC       link with -Bsymbolic: the module's references to its own symbols bind inside it.
#   UNIQUE_SONAME  give the module a SONAME of its own on every link (lib<name>.<random>.so), so a
#                  module built against it binds to exactly this build of it.
#   MODULES        hot-update modules it is built against.
function(vyr_add_hot_update_module name)
  cmake_parse_arguments(ARG "SYMBOLIC;UNIQUE_SONAME" "" "SOURCES;MODULES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  vyr_link_modules(${name} PRIVATE vyr_loader)
  if(ARG_MODULES)
    target_link_libraries(${name} PRIVATE ${ARG_MODULES})
  endif()
  set_target_properties(${name} PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
  if(ARG_SYMBOLIC)
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic)
  endif()
  if(ARG_UNIQUE_SONAME)
    # The SONAME is written into a response file just before each link of the module, and every
    # module linked against it is relinked after it.
    set(option_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.soname.rsp)
    set_target_properties(${name} PROPERTIES NO_SONAME ON)
    target_link_options(${name} PRIVATE "LINKER:@${option_file}")
    add_custom_command(TARGET ${name} PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DNAME=lib${name} -DOUT=${option_file} -P ${VYR_HOT_UPDATE_SONAME_SCRIPT}
      VERBATIM)
  endif()
endfunction()
