# The start test runs the built program.
add_dependencies(${exe} verdalune)
# The front end end to end on Xvfb with scripted input (skipped without the
# X tools); its main-menu screenshot is compared with a reference taken from
# our own build (tests/data/frontend/mainmenu.png).
add_test(NAME FrontEnd.EndToEndOnXvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/game/shell/frontend-e2e.sh ${VERDALUNE_BIN_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/data/frontend/mainmenu.png ${CMAKE_BINARY_DIR}/frontend-e2e-menu.png)
set_tests_properties(FrontEnd.EndToEndOnXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
# The options test plays a sample effect encoded on the spot.
target_link_libraries(${exe} PRIVATE test_ogg)
