# Build speed: every target reuses the one precompiled header of vq_pch, and
# compiles its sources in unity batches so headers are parsed once a batch.
# A file that cannot share a batch (file-local names that clash) is marked
# with SKIP_UNITY_BUILD_INCLUSION where its target is declared.
add_library(vq_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(vq_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
target_precompile_headers(vq_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_qt.h)

set(VQ_UNITY ON CACHE BOOL "Compile each target's sources in unity batches")
set(VQ_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# CI (scripts/test) turns warnings of the program's own libraries into errors;
# a user's build keeps the compiler's defaults.
option(VQ_WERROR "Treat warnings in src/ as errors" OFF)

# Files whose file-local names clash with a neighbour's in a batch; each is
# compiled on its own. Paths are relative to the project folder.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity_alone.txt VQ_UNITY_ALONE REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/unity_alone.txt)

function(vq_build_speed name)
  target_precompile_headers(${name} REUSE_FROM vq_pch)
  get_target_property(_srcs ${name} SOURCES)
  foreach(_s IN LISTS _srcs)
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_s})
    if(_rel IN_LIST VQ_UNITY_ALONE)
      set_source_files_properties(${_s} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
  if(VQ_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VQ_UNITY_BATCH})
    # A batch includes its sources like headers, so GCC takes a test fixture
    # or a type of a source's anonymous namespace for one shared through a
    # header; no header here holds such a type.
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

# One static library per folder under src/; sources are picked up by glob so
# adding a file needs no edit here.
function(vq_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(VQ_WERROR)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
  vq_build_speed(${name})
endfunction()

# One test executable per folder under tests/. SHARDS n runs it as n CTest
# tests, each a share of its tests (GoogleTest's sharding), so that one long
# program does not hold a phase while the other cores wait. ONE_AT_A_TIME
# runs its shards one after the other (each still within the time limit):
# for a program whose tests hold sessions on the shared test database that
# another of its tests, run at the same moment, would take for another desk.
function(vq_test_exe name)
  cmake_parse_arguments(ARG "ONE_AT_A_TIME" "SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE vq_testsupport ${ARG_DEPS})
  # Golden files are found from here: __FILE__ may be relative under ccache.
  target_compile_definitions(${name} PRIVATE VQ_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  vq_build_speed(${name})
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      TIMEOUT 900)
    return()
  endif()
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_i RANGE ${_last})
    add_test(NAME ${name}_${_i} COMMAND ${name})
    set_tests_properties(${name}_${_i} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_i}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      TIMEOUT 900)
    if(ARG_ONE_AT_A_TIME)
      set_tests_properties(${name}_${_i} PROPERTIES RESOURCE_LOCK ${name})
    endif()
  endforeach()
endfunction()
