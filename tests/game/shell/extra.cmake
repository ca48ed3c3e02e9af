# The start test runs the built program.
add_dependencies(${exe} verdalune)
