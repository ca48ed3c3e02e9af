target_link_libraries(${exe} PRIVATE test_ogg)
