# A program or module keeps every project library it names, even one it never calls by name: a
# module may be reached only through the types it registers while it loads, which the toolchain's
# default --as-needed would drop. Project libraries are linked through this feature, so the flag
# covers them alone and every other library is linked the toolchain's way.
set(CMAKE_LINK_LIBRARY_USING_VYR_MODULE "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_VYR_MODULE_SUPPORTED TRUE)

# Links `target` to project libraries (vyr_core, vyr_host, vyr_loader) with the feature above.
function(vyr_link_modules target scope)
  string(JOIN "," modules ${ARGN})
  target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:VYR_MODULE,${modules}>")
endfunction()

# A module is one shared library made of every source file under its folders. Sources are
# globbed so that adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on each build.
# MODULES names the project libraries it builds on, LIBRARIES everything else.
function(vyr_add_module name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;MODULES;LIBRARIES" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} SHARED ${sources})
  else()
    # Nothing built in this module yet: an interface target keeps the dependency graph intact.
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBRARIES})
    set(scope INTERFACE)
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES})
    # Calls between the functions of one source file go straight to them, inlined where it pays,
    # instead of through the PLT: nothing replaces a module's functions at load time. Calls from
    # one file of a module to another still go through the PLT. Variables and inline or template
    # entities stay shared across modules as before. (Binding across files at link time,
    # -Bsymbolic-functions, would give inline functions one address per module, and the tasks
    # compare such addresses; the linker here has no form that spares the inline ones.)
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    set(scope PUBLIC)
  endif()
  if(ARG_MODULES)
    vyr_link_modules(${name} ${scope} ${ARG_MODULES})
  endif()
endfunction()
