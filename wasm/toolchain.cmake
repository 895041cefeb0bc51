# Builds for WebAssembly with the emscripten found on PATH (Debian's package
# or another install), through emscripten's own toolchain file, plus what
# this project needs on top of it.
find_program(KQDQL_EMCC NAMES emcc)
if(NOT KQDQL_EMCC)
  message(FATAL_ERROR "emcc not found: install emscripten (Debian: apt-get install emscripten)")
endif()
file(REAL_PATH "${KQDQL_EMCC}" kqdql_emcc_real)
get_filename_component(kqdql_emscripten_root "${kqdql_emcc_real}" DIRECTORY)

# Tests of the build run under plain node: the flags some emscripten
# releases add for threads are refused by current node.
find_program(KQDQL_NODE NAMES node nodejs)
if(KQDQL_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${KQDQL_NODE}")
endif()

include("${kqdql_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# The library reports failures by catching exceptions; emscripten turns
# exceptions off unless asked, and a throw would then abort the module.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fexceptions")

# Debian's emscripten runs its JavaScript optimizer with node modules
# installed under /usr/share/nodejs, which a node from elsewhere does not
# search.
if(IS_DIRECTORY /usr/share/nodejs)
  set(kqdql_node_path "/usr/share/nodejs")
  if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
    string(APPEND kqdql_node_path ":$ENV{NODE_PATH}")
  endif()
  set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${kqdql_node_path}")
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${kqdql_node_path}")
endif()
