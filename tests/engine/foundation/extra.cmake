# The settings table: the tree names every setting through it, the check
# tool fails on each kind of bypass, and the compiler refuses a key or a type
# the table does not give.
add_test(NAME SettingTable.TreeUsesTheTable
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/check-settings.py ${PROJECT_SOURCE_DIR})
add_test(NAME SettingTable.CheckFailsOnEachBypass
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/engine/foundation/settings-check-test.py
          ${PROJECT_SOURCE_DIR}/tools/check-settings.py)
add_test(NAME SettingTable.CompilerRefusesUnlistedUse
  COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DROOT=${PROJECT_SOURCE_DIR}
          -DSNIPPET=${CMAKE_CURRENT_SOURCE_DIR}/data/settings/SettingUse.cpp
          -P ${CMAKE_CURRENT_SOURCE_DIR}/engine/foundation/setting-use.cmake)
