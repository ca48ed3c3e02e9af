# The button sound tests encode their Ogg Vorbis files on the spot.
target_link_libraries(${exe} PRIVATE test_ogg)
