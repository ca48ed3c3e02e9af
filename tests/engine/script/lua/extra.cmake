# The tool tests run build/bin/cindrel-lua.
add_dependencies(${exe} cindrel-lua)
