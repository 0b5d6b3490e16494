# Builds one content folder for the player (cmake -P): the application's packaged files, its
# built-in resources and what the content server serves, with the asset package "BasePackage" of
# resource version RES_VER.
#
#   -DCONTENT_TOOL=vyr-content  -DSOURCE=samples/content  -DOUT=<folder>  -DRES_VER=<n>
#   [-DCODE_SIGN_KEY=<public key file>]   the key the application trusts (PackageInfo.CodeSignKey)
#   [-DSIGNER=vyr-sample-sign -DSIGN_KEY=<private key> -DMODEL=<module> -DHOTFIX=<module>
#    -DAOT_DIR=<folder>]                    the hot-update code: the two modules as
#                                          "HotDll_Model.dll" and "HotDll_Hotfix.dll", the
#                                          metadata files in the bundle "aot", and their digest
#                                          list signed with the key
#   [-DSOURCE_OUT=<folder>]                keeps the package's source folder there, for tests that
#                                          build variants of it
#
# Layout of OUT:
#   packaged/   PackageInfo.txt, the launcher texts, the start window's images
#   resources/  the UI packages (UI/Start.json)
#   remote/     version.json; files/ the bundles; ver<RES_VER>/ version, hash and manifest files;
#               logo/ the refreshed logo and background with their versions
cmake_minimum_required(VERSION 3.25)

foreach(required IN ITEMS CONTENT_TOOL SOURCE OUT RES_VER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "BuildSampleContent: ${required} is not set")
  endif()
endforeach()

set(VYR_RES_VER ${RES_VER})
set(VYR_CODE_SIGN_KEY "")
if(DEFINED CODE_SIGN_KEY)
  file(READ ${CODE_SIGN_KEY} VYR_CODE_SIGN_KEY)
  string(STRIP "${VYR_CODE_SIGN_KEY}" VYR_CODE_SIGN_KEY)
endif()

# Everything is built beside the folder and put in its place at the end, so a failed build
# never leaves a half-made content folder behind.
set(building ${OUT}.building)
file(REMOVE_RECURSE ${building})
file(MAKE_DIRECTORY ${building}/packaged ${building}/resources ${building}/remote/files ${building}/stage)

configure_file(${SOURCE}/packaged/PackageInfo.txt.in ${building}/packaged/PackageInfo.txt @ONLY)
file(COPY ${SOURCE}/packaged/LanguagePackageConfigCategory.json ${SOURCE}/packaged/startbg.png
          ${SOURCE}/packaged/logo.png DESTINATION ${building}/packaged)
file(COPY ${SOURCE}/Resources/ DESTINATION ${building}/resources)
configure_file(${SOURCE}/remote/version.json.in ${building}/remote/version.json @ONLY)
file(COPY ${SOURCE}/remote/logo DESTINATION ${building}/remote)

set(base ${building}/stage/BasePackage)
file(COPY ${SOURCE}/BasePackage/ DESTINATION ${base})
if(DEFINED MODEL)
  file(COPY_FILE ${MODEL} ${base}/HotDll_Model.dll)
  file(COPY_FILE ${HOTFIX} ${base}/HotDll_Hotfix.dll)
  set(code_files HotDll_Model.dll=${base}/HotDll_Model.dll HotDll_Hotfix.dll=${base}/HotDll_Hotfix.dll)
  file(MAKE_DIRECTORY ${base}/aot)
  file(GLOB aot_files ${AOT_DIR}/*)
  foreach(file IN LISTS aot_files)
    get_filename_component(name ${file} NAME)
    file(COPY_FILE ${file} ${base}/aot/${name})
    list(APPEND code_files ${name}=${base}/aot/${name})
  endforeach()
  execute_process(COMMAND ${SIGNER} sign ${SIGN_KEY} ${RES_VER} ${base} ${code_files} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "BuildSampleContent: signing the code failed (${result})")
  endif()
endif()
if(DEFINED SOURCE_OUT)
  file(REMOVE_RECURSE ${SOURCE_OUT})
  file(COPY ${base} DESTINATION ${SOURCE_OUT})
endif()
execute_process(
  COMMAND ${CONTENT_TOOL} package --source ${base} --name BasePackage --version ${RES_VER}
          --out ${building}/stage/out --tags ${SOURCE}/BasePackage.tags.json
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "BuildSampleContent: the content tool failed (${result})")
endif()

file(GLOB built ${building}/stage/out/*)
foreach(file IN LISTS built)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.bundle$")
    file(RENAME ${file} ${building}/remote/files/${name})
  else()
    file(MAKE_DIRECTORY ${building}/remote/ver${RES_VER})
    file(RENAME ${file} ${building}/remote/ver${RES_VER}/${name})
  endif()
endforeach()
file(REMOVE_RECURSE ${building}/stage)

file(REMOVE_RECURSE ${OUT})
file(RENAME ${building} ${OUT})
