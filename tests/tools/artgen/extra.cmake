# The description test reads the generator's output with the engine's XML reader.
target_link_libraries(${exe} PRIVATE cindrel_foundation)
