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

# The package version's own files, and the bundles its manifest names (the package folder may
# keep bundles of earlier builds beside them).
foreach(name IN ITEMS BasePackage.version BasePackage_${RES_VER}.hash BasePackage_${RES_VER}.json)
  if(NOT EXISTS ${PACKAGE}/${name})
    message(FATAL_ERROR "BuildPlayerContent: ${PACKAGE} holds no ${name}")
  endif()
  file(COPY_FILE ${PACKAGE}/${name} ${building}/remote/ver${RES_VER}/${name})
endforeach()
file(READ ${PACKAGE}/BasePackage_${RES_VER}.json manifest)
string(JSON bundles LENGTH "${manifest}" Bundles)
math(EXPR last "${bundles} - 1")
foreach(index RANGE ${last})
  string(JSON hash GET "${manifest}" Bundles ${index} FileHash)
  file(COPY_FILE ${PACKAGE}/${hash}.bundle ${building}/remote/files/${hash}.bundle)
endforeach()

file(REMOVE_RECURSE ${OUT})
file(RENAME ${building} ${OUT})
