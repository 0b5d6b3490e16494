# The suites that run the sample game from its content: the player's end-to-end runs
# (PlayerEndToEndTest) over the sample content and its next version, and the battle test entry
# (BattleTestInitTest). The next version's model adds a start handler; it is built like the
# sample content, with resource version 2. The suites need the launcher windows and the code
# loader in the build; without them they say so and skip.
set(e2e_test apps_player_PlayerEndToEndTest)
set(battle_test loader_boot_BattleTestInitTest)
set(sample_game_ready 0)
set(next_content ${CMAKE_BINARY_DIR}/e2e-content-next)
if(TARGET HotDll_Model AND TARGET vyr-sample-sign AND EXISTS ${PROJECT_SOURCE_DIR}/loader/launcher/StartWindow.h)
  set(sample_game_ready 1)
  include(HotUpdateModules)
  file(GLOB model_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/HotDll_Model/*.cpp)
  file(GLOB hotfix_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/HotDll_Hotfix/*.cpp)
  vyr_add_hot_update_module(HotDll_Model_Next SOURCES ${model_sources}
                            ${CMAKE_CURRENT_SOURCE_DIR}/apps/player/NextVersion/EntryStartedNextVersionHandler.cpp
                            SYMBOLIC UNIQUE_SONAME)
  vyr_add_hot_update_module(HotDll_Hotfix_Next SOURCES ${hotfix_sources} MODULES HotDll_Model_Next)
  add_custom_command(
    OUTPUT ${next_content}/remote/version.json
    COMMAND ${CMAKE_COMMAND} -DCONTENT_TOOL=$<TARGET_FILE:vyr-content> -DSOURCE=${PROJECT_SOURCE_DIR}/samples/content
            -DOUT=${next_content} -DRES_VER=2 -DSIGNER=$<TARGET_FILE:vyr-sample-sign> -DSIGN_KEY=${VYR_SAMPLE_SIGN_KEY}
            -DCODE_SIGN_KEY=${VYR_SAMPLE_PUBLIC_KEY} -DMODEL=$<TARGET_FILE:HotDll_Model_Next>
            -DHOTFIX=$<TARGET_FILE:HotDll_Hotfix_Next> -DAOT_DIR=${PROJECT_SOURCE_DIR}/samples/content/aot
            -P ${VYR_BUILD_SAMPLE_CONTENT_SCRIPT}
    DEPENDS vyr-content vyr-sample-sign HotDll_Model_Next HotDll_Hotfix_Next ${VYR_SAMPLE_SIGN_KEY}
            ${VYR_SAMPLE_PUBLIC_KEY} ${VYR_BUILD_SAMPLE_CONTENT_SCRIPT} ${VYR_SAMPLE_AOT_FILES}
    COMMENT "Building the next version of the sample content"
    VERBATIM)
  add_custom_target(e2e_content_next DEPENDS ${next_content}/remote/version.json)
  add_dependencies(${e2e_test} vyr-player vyr-content sample_content e2e_content_next)
  add_dependencies(${battle_test} sample_content)
endif()
foreach(test IN ITEMS ${e2e_test} ${battle_test})
  target_compile_definitions(${test} PRIVATE
    VYR_SAMPLE_GAME_READY=${sample_game_ready}
    VYR_SAMPLE_CONTENT_BUILT="${VYR_SAMPLE_CONTENT}"
    VYR_SAMPLE_PACKAGE_SOURCE="${CMAKE_BINARY_DIR}/sample-content-source/BasePackage"
    VYR_SAMPLE_PUBLIC_KEY="${CMAKE_BINARY_DIR}/sample-key/code-sign.pub")
endforeach()
target_compile_definitions(${e2e_test} PRIVATE
  VYR_PLAYER="$<TARGET_FILE:vyr-player>"
  VYR_CONTENT_TOOL="$<TARGET_FILE:vyr-content>"
  VYR_SAMPLE_TAGS="${PROJECT_SOURCE_DIR}/samples/content/BasePackage.tags.json"
  VYR_NEXT_CONTENT="${next_content}")
