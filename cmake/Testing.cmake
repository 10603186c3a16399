# tapewise_add_tests(<target> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable per test area. Natively it runs through CTest; under Emscripten the
# same sources build to <target>.js, which CTest runs under Node (see Emscripten.cmake).
include_guard(GLOBAL)

if(EMSCRIPTEN)
  # Debian ships GoogleTest for the host only; for wasm it is compiled here from its sources,
  # with exceptions on, so a test that throws fails alone instead of aborting the whole run.
  set(TAPEWISE_GTEST_SOURCE "/usr/src/googletest/googletest")
  if(NOT EXISTS "${TAPEWISE_GTEST_SOURCE}/src/gtest-all.cc")
    message(FATAL_ERROR "${TAPEWISE_GTEST_SOURCE} is missing (package googletest): run tools/setup.sh")
  endif()
  add_library(tapewise_gtest STATIC "${TAPEWISE_GTEST_SOURCE}/src/gtest-all.cc")
  target_include_directories(tapewise_gtest SYSTEM PUBLIC "${TAPEWISE_GTEST_SOURCE}/include")
  target_include_directories(tapewise_gtest PRIVATE "${TAPEWISE_GTEST_SOURCE}")
  tapewise_wasm_exceptions(tapewise_gtest)
  add_library(tapewise_gtest_main STATIC "${TAPEWISE_GTEST_SOURCE}/src/gtest_main.cc")
  target_link_libraries(tapewise_gtest_main PUBLIC tapewise_gtest)
  tapewise_wasm_exceptions(tapewise_gtest_main)
  add_library(GTest::gtest ALIAS tapewise_gtest)
  add_library(GTest::gtest_main ALIAS tapewise_gtest_main)
else()
  find_package(GTest REQUIRED)
endif()

function(tapewise_add_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE TAPEWISE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  tapewise_warnings(${target})
  # Test files are most of the build's time, and most of theirs is these headers: parse them once.
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <functional> <memory> <sstream> <string> <vector>
    "${PROJECT_SOURCE_DIR}/engine/core/Runtime.h" "${PROJECT_SOURCE_DIR}/engine/core/GameObject.h")
  if(EMSCRIPTEN)
    tapewise_wasm_exceptions(${target})
    tapewise_wasm_node_program(${target})
  endif()
  # Under Emscripten the target's emulator makes this `node --no-experimental-fetch <target>.js`.
  add_test(NAME ${target} COMMAND ${target})
  # Scratch files go to a folder of this build and this test program: two builds testing at once
  # (or two programs of one build) never read each other's half-written fixtures. GoogleTest's
  # TempDir() reads TEST_TMPDIR.
  if(NOT EMSCRIPTEN)
    set(scratch "${CMAKE_CURRENT_BINARY_DIR}/scratch/${target}")
    file(MAKE_DIRECTORY "${scratch}")
    set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT "TEST_TMPDIR=${scratch}")
  endif()
endfunction()
