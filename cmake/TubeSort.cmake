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

# One test executable per test folder; every TEST becomes a CTest case. EXCLUDE
# takes subfolders (relative to tests/) that build executables of their own.
function(tubesort_test_dir name)
  cmake_parse_arguments(T "" "" "LIBS;EXCLUDE" ${ARGN})
  tubesort_glob(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  foreach(ex ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/tests/${ex}/")
  endforeach()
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

# One layer of the game: a static library tube_<name> from the .cpp files under
# its folders (relative to src/; EXCLUDE takes folders or files out), or an
# interface library while it has no sources yet. USES names the layers right
# below it; the library links them, and what they use comes along.
#
# Each layer's headers are reachable only through an include folder of its own
# (build/include/<name>, links into src/), which it passes on to the layers that
# use it. So a file can include headers of its own layer and of the layers below
# it, and nothing else: an include of a higher layer or of a sideways one is not
# found and the build stops there. The table is also written out for the layer
# check in the test suite (cmake/CheckLayers.cmake), which reads every #include
# line against it.
function(tubesort_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;USES;LIBS" ${ARGN})
  set(target tube_${name})
  set(patterns)
  foreach(d ${L_DIRS})
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp)
  endforeach()
  tubesort_glob(srcs ${patterns})
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/src/${ex}(/|$)")
  endforeach()

  # The include folder: the layer's folders, less what it excludes.
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  foreach(d ${L_DIRS})
    _tubesort_link_tree(${root} ${d} "${L_EXCLUDE}")
  endforeach()

  set(uses)
  foreach(u ${L_USES})
    list(APPEND uses tube_${u})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    tubesort_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${root})
  target_link_libraries(${target} ${scope} ${uses} ${L_LIBS})
  target_compile_definitions(${target} ${scope} TUBESORT_ASSET_DIR="${TUBESORT_ASSET_DIR}")

  # Everything the layer may include: itself and, through USES, all below it.
  set(reach ${name})
  foreach(u ${L_USES})
    get_property(below GLOBAL PROPERTY TUBESORT_LAYER_REACH_${u})
    list(APPEND reach ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY TUBESORT_LAYER_REACH_${name} ${reach})
  # One line per layer for the check: name | folders | excluded | reachable layers.
  string(REPLACE ";" " " dirs "${L_DIRS}")
  string(REPLACE ";" " " excl "${L_EXCLUDE}")
  string(REPLACE ";" " " reach_text "${reach}")
  set_property(GLOBAL APPEND PROPERTY TUBESORT_LAYER_TABLE "${name}|${dirs}|${excl}|${reach_text}")
endfunction()

# Gives a target that does not link the layer (a module built from its sources)
# the include folders of that layer and of all below it.
function(tubesort_layer_includes target layer)
  get_property(reach GLOBAL PROPERTY TUBESORT_LAYER_REACH_${layer})
  foreach(l ${reach})
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/${l})
  endforeach()
endfunction()

# Writes the layer table for the check (call once, after the last layer).
function(tubesort_write_layer_table file)
  get_property(table GLOBAL PROPERTY TUBESORT_LAYER_TABLE)
  string(REPLACE ";" "\n" text "${table}")
  file(WRITE ${file} "${text}\n")
endfunction()

# Mirrors src/<rel> under <root>/<rel> with symbolic links, leaving out the
# excluded paths: a folder with nothing excluded inside is one link, others are
# made as folders and gone through entry by entry.
function(_tubesort_link_tree root rel excludes)
  set(inside FALSE)
  foreach(ex ${excludes})
    if(ex STREQUAL rel)
      return()
    endif()
    string(FIND "${ex}" "${rel}/" at)
    if(at EQUAL 0)
      set(inside TRUE)
    endif()
  endforeach()
  if(NOT inside)
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${rel} ${root}/${rel} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${root}/${rel})
  file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src LIST_DIRECTORIES true
       ${CMAKE_SOURCE_DIR}/src/${rel}/*)
  foreach(e ${entries})
    _tubesort_link_tree(${root} ${e} "${excludes}")
  endforeach()
endfunction()
