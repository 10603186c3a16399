# tapewise_add_tests(<target> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable per test area. Natively it runs through CTest; under Emscripten the
# same sources build to <target>.js, which CTest runs under Node.
find_package(GTest REQUIRED)

function(tapewise_add_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE TAPEWISE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  tapewise_warnings(${target})
  add_test(NAME ${target} COMMAND ${target})
endfunction()
