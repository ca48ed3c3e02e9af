# The font tests compare the converted default font with FreeType's reading
# of the TrueType font it came from.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(${exe} PRIVATE PkgConfig::FREETYPE)
target_compile_definitions(${exe} PRIVATE FONT_TTF="${VERDALUNE_FONT_TTF}")
add_dependencies(${exe} verdalune_font)
# The sound tests encode their Ogg Vorbis files on the spot.
target_link_libraries(${exe} PRIVATE test_ogg)
