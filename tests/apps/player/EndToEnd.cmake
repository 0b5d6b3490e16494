# The player's end-to-end runs (PlayerEndToEndTest) over the sample content and over its next
# version, whose model module adds a start handler: built like the sample content, with resource
# version 2. They need the launcher windows and the code loader in the build; without them the
# suite says so and skips.
set(e2e_test apps_player_PlayerEndToEndTest)
if(NOT TARGET ${e2e_test})
  return()
endif()
set(e2e_ready 0)
set(next_content ${CMAKE_BINARY_DIR}/e2e-content-next)
if(TARGET HotDll_Model AND TARGET vyr-sample-sign AND EXISTS ${PROJECT_SOURCE_DIR}/loader/launcher/StartWindow.h)
  set(e2e_ready 1)
  include(HotUpdateModules)
  file(GLOB model_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/HotDll_Model/*.cpp)
  file(GLOB hotfix_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/HotDll_Hotfix/*.cpp)
  vyr_add_hot_update_module(HotDll_Model_Next SOURCES ${model_sources}
                            ${CMAKE_CURRENT_LIST_DIR}/NextVersion/EntryStartedNextVersionHandler.cpp
                            SYMBOLIC UNIQUE_SONAME)
  vyr_add_hot_update_module(HotDll_Hotfix_Next SOURCES ${hotfix_sources} MODULES HotDll_Model_Next)
  add_custom_command(
    OUTPUT ${next_content}/remote/version.json
    COMMAND ${CMAKE_COMMAND} -DCONTENT_TOOL=$<TARGET_FILE:vyr-content> -DSOURCE=${PROJECT_SOURCE_DIR}/samples/content
            -DOUT=${next_content} -DRES_VER=2 -DSIGNER=$<TARGET_FILE:vyr-sample-sign> -DSIGN_KEY=${VYR_SAMPLE_SIGN_KEY}
            -DCODE_SIGN_KEY=${VYR_SAMPLE_PUBLIC_KEY} -DMODEL=$<TARGET_FILE:HotDll_Model_Next>
            -DHOTFIX=$<TARGET_FILE:HotDll_Hotfix_Next> -DAOT_DIR=${PROJECT_SOURCE_DIR}/samples/content/aot -P ${VYR_BUILD_SAMPLE_CONTENT_SCRIPT}
    DEPENDS vyr-content vyr-sample-sign HotDll_Model_Next HotDll_Hotfix_Next ${VYR_SAMPLE_SIGN_KEY}
            ${VYR_SAMPLE_PUBLIC_KEY} ${VYR_BUILD_SAMPLE_CONTENT_SCRIPT} ${VYR_SAMPLE_AOT_FILES}
    COMMENT "Building the next version of the sample content"
    VERBATIM)
  add_custom_target(e2e_content_next DEPENDS ${next_content}/remote/version.json)
  add_dependencies(${e2e_test} vyr-player vyr-content sample_content e2e_content_next)
endif()
target_compile_definitions(${e2e_test} PRIVATE
  VYR_E2E_READY=${e2e_ready}
  VYR_PLAYER="$<TARGET_FILE:vyr-player>"
  VYR_CONTENT_TOOL="$<TARGET_FILE:vyr-content>"
  VYR_SAMPLE_CONTENT_BUILT="${VYR_SAMPLE_CONTENT}"
  VYR_SAMPLE_PACKAGE_SOURCE="${CMAKE_BINARY_DIR}/sample-content-source/BasePackage"
  VYR_SAMPLE_TAGS="${PROJECT_SOURCE_DIR}/samples/content/BasePackage.tags.json"
  VYR_NEXT_CONTENT="${next_content}")
