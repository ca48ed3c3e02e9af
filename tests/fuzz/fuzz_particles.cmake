target_link_libraries(${name} PRIVATE cindrel_media)
