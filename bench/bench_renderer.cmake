target_link_libraries(${name} PRIVATE cindrel_ui cindrel_media cindrel_foundation)
