# The suites that run the sample game from its content: the player's end-to-end runs
# (apps/player/PlayerEndToEnd.cpp) over the player content and over its next version, and the
# battle test entry (loader/boot/BattleTestInitTest.cpp). The next version's model module adds a
# start handler; its package is version 2 of "BasePackage", signed with the sample key.
set(battle_test loader_boot_BattleTestInitTest)
target_compile_definitions(${battle_test} PRIVATE
  VYR_SAMPLE_BASE_PACKAGE="${VYR_SAMPLE_BASE_PACKAGE}"
  VYR_SAMPLE_PUBLIC_KEY="${VYR_SAMPLE_CODE_PUBLIC_KEY}"
  VYR_PLAYER_CONTENT="${VYR_PLAYER_CONTENT}")
add_dependencies(${battle_test} player_content)

include(HotUpdateModules)
file(GLOB model_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/HotDll_Model/*.cpp)
file(GLOB hotfix_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/HotDll_Hotfix/*.cpp)
vyr_add_hot_update_module(HotDll_Model_Next SOURCES ${model_sources}
                          ${CMAKE_CURRENT_SOURCE_DIR}/apps/player/NextVersion/EntryStartedNextVersionHandler.cpp
                          SYMBOLIC UNIQUE_SONAME)
vyr_add_hot_update_module(HotDll_Hotfix_Next SOURCES ${hotfix_sources} MODULES HotDll_Model_Next)

# The next version's package: the staged sample source with the next modules in place.
set(next_stage ${CMAKE_BINARY_DIR}/e2e-next/source/BasePackage)
set(next_package ${CMAKE_BINARY_DIR}/e2e-next/packages/BasePackage)
add_custom_command(
  OUTPUT ${next_package}/BasePackage.version
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${next_stage} ${next_package}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VYR_SAMPLE_STAGED_SOURCE} ${next_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:HotDll_Model_Next> ${next_stage}/HotDll_Model.dll
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:HotDll_Hotfix_Next> ${next_stage}/HotDll_Hotfix.dll
  COMMAND vyr-content package --source ${next_stage} --name BasePackage --version 2 --out ${next_package}
          --tags ${VYR_SAMPLE_SOURCE_DIR}/BasePackage.tags.json --code-key ${VYR_SAMPLE_CODE_KEY}
  DEPENDS vyr-content HotDll_Model_Next HotDll_Hotfix_Next $<TARGET_FILE:HotDll_Model_Next>
          $<TARGET_FILE:HotDll_Hotfix_Next> ${VYR_SAMPLE_BASE_PACKAGE}/BasePackage.version ${VYR_SAMPLE_CODE_KEY}
  COMMENT "Building the next version of the sample package"
  VERBATIM)
set(next_content ${CMAKE_BINARY_DIR}/e2e-next/player)
vyr_player_content(${next_content} 2 ${next_package} ${next_package}/BasePackage.version)
add_custom_target(e2e_next_content DEPENDS ${next_content}/remote/version.json)
add_dependencies(e2e_next_content player_content)

set(e2e_test apps_player_PlayerEndToEnd)
add_executable(${e2e_test} ${CMAKE_CURRENT_SOURCE_DIR}/apps/player/PlayerEndToEnd.cpp)
target_link_libraries(${e2e_test} PRIVATE vyr_test_support vyr_player_commands vyr_content_commands GTest::gtest_main)
target_compile_definitions(${e2e_test} PRIVATE
  VYR_PLAYER="$<TARGET_FILE:vyr-player>"
  VYR_CONTENT_TOOL="$<TARGET_FILE:vyr-content>"
  VYR_PLAYER_CONTENT="${VYR_PLAYER_CONTENT}"
  VYR_SAMPLE_STAGED_SOURCE="${VYR_SAMPLE_STAGED_SOURCE}"
  VYR_SAMPLE_CODE_KEY="${VYR_SAMPLE_CODE_KEY}"
  VYR_SAMPLE_TAGS="${VYR_SAMPLE_SOURCE_DIR}/BasePackage.tags.json"
  VYR_NEXT_CONTENT="${next_content}")
add_dependencies(${e2e_test} vyr-player vyr-content player_content e2e_next_content)
gtest_discover_tests(${e2e_test} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
