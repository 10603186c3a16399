# Emscripten specifics (Debian's Emscripten 3.1.6), included by Dependencies.cmake when the
# toolchain file /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake is in use.
#
# - em++'s JS optimiser needs Debian's node modules (acorn): every compile and link runs with
#   NODE_PATH=/usr/share/nodejs, whatever the calling shell has set.
# - Programs run under Node as `node --no-experimental-fetch <target>.js`: Node 20's global fetch
#   makes this Emscripten's loader try to fetch the .wasm instead of reading it.
# - Exceptions stay off (the engine uses none); tapewise_wasm_exceptions() turns them on for the
#   targets that need them (GoogleTest and the test executables).

set(TAPEWISE_NODE_PATH "/usr/share/nodejs")
if(NOT IS_DIRECTORY "${TAPEWISE_NODE_PATH}/acorn")
  message(FATAL_ERROR "${TAPEWISE_NODE_PATH}/acorn is missing (em++ needs it to link): run tools/setup.sh")
endif()

# For em++ calls made while configuring (try_compile, feature checks).
set(ENV{NODE_PATH} "${TAPEWISE_NODE_PATH}")

# For em++ calls made while building. Launchers prefix each compile and link command line.
set(_tapewise_env_launcher "${CMAKE_COMMAND}" -E env "NODE_PATH=${TAPEWISE_NODE_PATH}")
foreach(kind COMPILER LINKER)
  if(NOT "${CMAKE_CXX_${kind}_LAUNCHER}" MATCHES "NODE_PATH=")
    set(CMAKE_CXX_${kind}_LAUNCHER ${_tapewise_env_launcher} ${CMAKE_CXX_${kind}_LAUNCHER})
  endif()
endforeach()

find_program(TAPEWISE_NODE NAMES node nodejs REQUIRED)
# A normal variable shadows the plain `node` that the toolchain file caches; add_test() with a
# target name then runs `node --no-experimental-fetch <target>.js`.
set(CMAKE_CROSSCOMPILING_EMULATOR "${TAPEWISE_NODE};--no-experimental-fetch")

# tapewise_wasm_exceptions(<target>): compile and link <target> with C++ exceptions on.
function(tapewise_wasm_exceptions target)
  target_compile_options(${target} PRIVATE -fexceptions)
  target_link_options(${target} PRIVATE -fexceptions)
endfunction()

# tapewise_wasm_node_program(<target>): <target>.js runs under Node on the real file system, so it
# reads the source tree and writes files like the native build does.
# Linked at -O1: the size optimiser's passes at link time cost more than these programs' whole runs
# (the test programs, the runner, the font baker); the browser game keeps the size-optimised link.
function(tapewise_wasm_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -O1)
endfunction()

# Everything the web build compiles ends up in the download (game.wasm), so release builds are
# optimised for size: about a sixth less gzip than -O3, and the wasm tests run about as fast.
set(TAPEWISE_WEB_RELEASE_FLAGS "-Oz -DNDEBUG" CACHE STRING "Release compile flags of the web build")
set(CMAKE_CXX_FLAGS_RELEASE "${TAPEWISE_WEB_RELEASE_FLAGS}")
