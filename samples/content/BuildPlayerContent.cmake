# Lays out one player content folder (cmake -P): the application's packaged files, its built-in
# resources and what the content server serves, around a built version of "BasePackage" (see
# PlayerContent.cmake). The package configuration gets its code signing key afterwards.
#
#   -DSOURCE=samples/content  -DPACKAGE=<built package folder>  -DRES_VER=<n>  -DOUT=<folder>
cmake_minimum_required(VERSION 3.25)

foreach(required IN ITEMS SOURCE PACKAGE RES_VER OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "BuildPlayerContent: ${required} is not set")
  endif()
endforeach()

# Everything is laid out beside the folder and put in its place at the end, so a failed run
# never leaves a half-made content folder behind.
set(building ${OUT}.building)
file(REMOVE_RECURSE ${building})
file(MAKE_DIRECTORY ${building}/packaged ${building}/resources ${building}/remote/files
     ${building}/remote/ver${RES_VER})

file(COPY ${SOURCE}/packaged/ DESTINATION ${building}/packaged PATTERN PackageInfo.json EXCLUDE)
file(COPY ${SOURCE}/Resources/ DESTINATION ${building}/resources)
set(VYR_RES_VER ${RES_VER})
configure_file(${SOURCE}/remote/version.json.in ${building}/remote/version.json @ONLY)
file(COPY ${SOURCE}/remote/logo DESTINATION ${building}/remote)

file(GLOB built ${PACKAGE}/*)
if(NOT built)
  message(FATAL_ERROR "BuildPlayerContent: ${PACKAGE} holds no package")
endif()
foreach(file IN LISTS built)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.bundle$")
    file(COPY_FILE ${file} ${building}/remote/files/${name})
  else()
    file(COPY_FILE ${file} ${building}/remote/ver${RES_VER}/${name})
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(RENAME ${building} ${OUT})
