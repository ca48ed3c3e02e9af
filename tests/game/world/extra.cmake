# The garden's and the visitors' values files against the lists of their keys, and the check
# script against a file with one fault of each kind (run by stock lua5.1).
find_program(LUA51_PROGRAM lua5.1)
if(LUA51_PROGRAM)
  add_test(NAME Values.ShippedFilesPassTheCheck
    COMMAND ${LUA51_PROGRAM} ${CMAKE_SOURCE_DIR}/tools/check-values.lua
            ${CMAKE_CURRENT_SOURCE_DIR}/data/garden-values-keys.txt ${CMAKE_SOURCE_DIR}/assets/scripts/values)
  add_test(NAME Values.ShippedVisitorFilesPassTheCheck
    COMMAND ${LUA51_PROGRAM} ${CMAKE_SOURCE_DIR}/tools/check-values.lua
            ${CMAKE_CURRENT_SOURCE_DIR}/data/visitor-values-keys.txt ${CMAKE_SOURCE_DIR}/assets/scripts/values)
  add_test(NAME Values.CheckListsEveryFault
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/game/world/values/check-values-faults.sh ${LUA51_PROGRAM}
            ${CMAKE_SOURCE_DIR}/tools/check-values.lua ${CMAKE_CURRENT_SOURCE_DIR}/data/values-broken)
else()
  message(WARNING "lua5.1 not found: the values file checks are not registered")
endif()
# The garden end to end on Xvfb with scripted input (skipped without the X
# tools): a new garden from the menu, its autosave, the quit and the reload.
add_dependencies(${exe} verdalune)
add_test(NAME Garden.EndToEndOnXvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/game/world/garden-e2e.sh ${VERDALUNE_BIN_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(Garden.EndToEndOnXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)
