# Generated content. Every recipe under art/ (pictures, animations) and sound/
# (sound effects, music) is run by its generator and writes its assets under
# build/bin/assets. A recipe runs again only when it, a shared recipe library
# (the folder's lib/) or the generator changes; each run leaves a stamp file
# listing what it wrote.
#
#   verdalune_content(<generator target> <recipe folder relative to the source tree>)
function(verdalune_content tool folder)
  set(srcdir ${CMAKE_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE recipes CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${srcdir}/*.lua)
  list(FILTER recipes EXCLUDE REGEX "^${folder}/lib/")
  file(GLOB libs CONFIGURE_DEPENDS ${srcdir}/lib/*.lua)
  set(stamps)
  foreach(r ${recipes})
    string(REPLACE "/" "_" id ${r})
    set(stamp ${CMAKE_BINARY_DIR}/content/${id}.stamp)
    # Run from the source tree with a relative recipe path, so what the
    # generator records about its source is the same on every machine.
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${tool} --lib ${folder}/lib --out ${VERDALUNE_ASSETS_DIR} --stamp ${stamp} ${r}
      DEPENDS ${tool} ${CMAKE_SOURCE_DIR}/${r} ${libs}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      COMMENT "${tool}: ${r}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${tool}_content ALL DEPENDS ${stamps})
endfunction()
