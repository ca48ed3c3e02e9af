target_link_libraries(${name} PRIVATE verdalune_inhabitants)
