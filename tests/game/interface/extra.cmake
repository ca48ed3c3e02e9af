# The shipped interface values against the list of their keys, and their
# pacing (run by stock lua5.1).
find_program(LUA51_PROGRAM lua5.1)
if(LUA51_PROGRAM)
  add_test(NAME InterfaceValues.ShippedFilePassesTheCheck
    COMMAND ${LUA51_PROGRAM} ${CMAKE_SOURCE_DIR}/tools/check-values.lua
            ${CMAKE_CURRENT_SOURCE_DIR}/data/interface/gui-action-values-keys.txt ${CMAKE_SOURCE_DIR}/assets/scripts/values)
  add_test(NAME InterfaceValues.ShippedFileIsPaced
    COMMAND ${LUA51_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/game/interface/values/check-pacing.lua
            ${CMAKE_SOURCE_DIR}/assets/scripts/values)
  add_test(NAME InterfaceValues.PacingCheckNamesEveryFault
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/game/interface/values/check-pacing-faults.sh ${LUA51_PROGRAM}
            ${CMAKE_CURRENT_SOURCE_DIR}/game/interface/values/check-pacing.lua
            ${CMAKE_CURRENT_SOURCE_DIR}/data/interface/values-unpaced)
else()
  message(WARNING "lua5.1 not found: the interface values checks are not registered")
endif()
