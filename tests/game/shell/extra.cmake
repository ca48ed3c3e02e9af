# The start test runs the built program.
add_dependencies(${exe} verdalune)
# The options test plays a sample effect encoded on the spot.
target_link_libraries(${exe} PRIVATE test_ogg)
# The end-to-end test reads the stored preferences back with this reader.
add_executable(verdalune_prefs_dump ${CMAKE_CURRENT_SOURCE_DIR}/game/shell/tools/PrefsDump.cpp)
target_compile_options(verdalune_prefs_dump PRIVATE -Wall -Wextra)
target_link_libraries(verdalune_prefs_dump PRIVATE verdalune_shell)
add_dependencies(${exe} verdalune_prefs_dump)
# The front end end to end on Xvfb with scripted input (skipped without the
# X tools): a first start full screen on a 1024x768 desktop, then a start
# again by the same player, and a first start on a 1280x720 desktop; the
# main-menu screenshot is compared with a reference taken from our own build
# (tests/data/frontend/mainmenu.png).
add_test(NAME FrontEnd.EndToEndOnXvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/game/shell/frontend-e2e.sh ${VERDALUNE_BIN_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/data/frontend/mainmenu.png ${CMAKE_BINARY_DIR}/frontend-e2e-menu.png
          $<TARGET_FILE:verdalune_prefs_dump>)
set_tests_properties(FrontEnd.EndToEndOnXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
