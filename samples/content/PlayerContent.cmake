# The player's content, made from the sample package: sample-content/player/ with
#   packaged/   the application's packaged files: the package configuration (packaged/PackageInfo.json
#               with the sample public key as CodeSignKey), the launcher texts, the start window's
#               images
#   resources/  the built-in resources: the UI packages
#   remote/     what a content server serves: version.json (the remote version description),
#               files/ the bundles, ver<N>/ the version, hash and manifest files of resource
#               version N, logo/ the refreshed logo and background with their versions
# Target: player_content (part of ALL; the player depends on it). vyr_player_content() makes such a
# folder from another package version, for tests.

set(VYR_PLAYER_CONTENT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/BuildPlayerContent.cmake CACHE INTERNAL
    "Lays out a player content folder")
set(VYR_SAMPLE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The sample content's sources")
set(VYR_SAMPLE_CODE_KEY ${sample_key} CACHE INTERNAL "The sample code signing key")
set(VYR_SAMPLE_CODE_PUBLIC_KEY ${sample_public_key} CACHE INTERNAL "Its public key")
set(VYR_SAMPLE_STAGED_SOURCE ${base_stage} CACHE INTERNAL "The staged source of the sample BasePackage")
set(VYR_SAMPLE_BASE_PACKAGE ${sample_packages}/BasePackage CACHE INTERNAL "The built sample BasePackage")

file(GLOB_RECURSE player_content_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/packaged/*
     ${CMAKE_CURRENT_LIST_DIR}/remote/* ${CMAKE_CURRENT_LIST_DIR}/Resources/*)
set(VYR_PLAYER_CONTENT_SOURCES "${player_content_sources}" CACHE INTERNAL "What player content is made of")

# vyr_player_content(<out folder> <resource version> <package folder> <depends...>)
function(vyr_player_content out version package)
  add_custom_command(
    OUTPUT ${out}/remote/version.json
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${VYR_SAMPLE_SOURCE_DIR} -DPACKAGE=${package} -DRES_VER=${version}
            -DOUT=${out} -P ${VYR_PLAYER_CONTENT_SCRIPT}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${VYR_SAMPLE_SOURCE_DIR}/packaged/PackageInfo.json
            -DPUBLIC_KEY=${VYR_SAMPLE_CODE_PUBLIC_KEY} -DOUT=${out}/packaged/PackageInfo.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteCodeSignKey.cmake
    DEPENDS ${ARGN} ${VYR_PLAYER_CONTENT_SOURCES} ${VYR_PLAYER_CONTENT_SCRIPT} ${VYR_SAMPLE_CODE_PUBLIC_KEY}
            ${PROJECT_SOURCE_DIR}/cmake/WriteCodeSignKey.cmake
    COMMENT "Laying out the player content ${out}"
    VERBATIM)
endfunction()

set(VYR_PLAYER_CONTENT ${sample_dir}/player CACHE INTERNAL "The player's sample content")
vyr_player_content(${VYR_PLAYER_CONTENT} 1 ${VYR_SAMPLE_BASE_PACKAGE}
                   ${VYR_SAMPLE_BASE_PACKAGE}/BasePackage.version)
add_custom_target(player_content ALL DEPENDS ${VYR_PLAYER_CONTENT}/remote/version.json)
add_dependencies(player_content sample_content)
add_dependencies(vyr-player player_content)
