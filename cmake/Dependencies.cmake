# Third-party code: GLM, nlohmann-json, stb (header-only, from Debian's packages) and GoogleTest.
# Under Emscripten the headers must not come in through -I/usr/include (it would shadow the
# Emscripten sysroot), so each library is linked into a build-tree folder of its own.
# tools/setup.sh installs every package named here.

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Emscripten.cmake)
endif()

set(TAPEWISE_THIRD_PARTY_INCLUDE "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${TAPEWISE_THIRD_PARTY_INCLUDE}")
foreach(lib glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run tools/setup.sh to install the build dependencies")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${TAPEWISE_THIRD_PARTY_INCLUDE}/${lib}" SYMBOLIC)
endforeach()

add_library(third_party_headers INTERFACE)
target_include_directories(third_party_headers SYSTEM INTERFACE "${TAPEWISE_THIRD_PARTY_INCLUDE}")
target_compile_definitions(third_party_headers INTERFACE GLM_ENABLE_EXPERIMENTAL)
