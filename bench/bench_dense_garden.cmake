target_link_libraries(${name} PRIVATE verdalune_inhabitants)
# Not a speed figure: what --write-saves says when it cannot write.
add_test(NAME BenchDenseGarden.WriteSavesToAMissingFolderSaysSo
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/write-saves-check.sh $<TARGET_FILE:${name}>)
