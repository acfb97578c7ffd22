# Shared helpers for the project's targets.

# Warnings every target of ours gets.
function(tubesort_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  # GCC 12 warns that `"text" + std::string(...)` may memcpy 2^63 bytes: its
  # -Wrestrict reasoning about the inlined string replace is wrong (GCC bug
  # 105651, fixed in 13), and the strings involved are a few bytes long.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Sources of a folder, found again whenever a file is added or removed.
function(tubesort_glob out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One test executable per test folder; every TEST becomes a CTest case.
function(tubesort_test_dir name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  tubesort_glob(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE
    TUBESORT_ASSET_DIR="${TUBESORT_ASSET_DIR}"
    TUBESORT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  tubesort_warnings(${name}_tests)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# A static library from the .cpp files under the given folders (relative to
# src/), or an interface library while a folder has no sources yet, so that a
# subsystem can start as headers only.
function(tubesort_library name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(patterns)
  foreach(d ${L_DIRS})
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp)
  endforeach()
  tubesort_glob(srcs ${patterns})
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/src/${ex}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    target_compile_definitions(${name} PUBLIC TUBESORT_ASSET_DIR="${TUBESORT_ASSET_DIR}")
    tubesort_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
    target_compile_definitions(${name} INTERFACE TUBESORT_ASSET_DIR="${TUBESORT_ASSET_DIR}")
  endif()
endfunction()
