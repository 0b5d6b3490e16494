# Fails unless every --no-as-needed in the build's link commands is scoped by --push-state and
# --pop-state around the project's own libraries (libvyr_*.so) and nothing else, and unless the
# project's programs are linked that way at all. Run with -DNINJA=<ninja> -DBUILD_DIR=<dir>.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands
                OUTPUT_VARIABLE commands RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja -t commands failed: ${errors}")
endif()

set(scoped "-Wl,--push-state,--no-as-needed( +[^ ]*libvyr_[a-z]+\\.so)+ +-Wl,--pop-state")
string(REGEX MATCHALL "${scoped}" kept "${commands}")
list(LENGTH kept keptCount)
if(keptCount EQUAL 0)
  message(FATAL_ERROR "no link command keeps the project libraries with a scoped --no-as-needed")
endif()

string(REGEX REPLACE "${scoped}" "" rest "${commands}")
string(REGEX MATCHALL "[^\n]*--no-as-needed[^\n]*" stray "${rest}")
if(stray)
  list(GET stray 0 first)
  message(FATAL_ERROR "--no-as-needed reaches beyond the project libraries in:\n${first}")
endif()
message(STATUS "${keptCount} scoped project-library links, no stray --no-as-needed")
