# Build speed: unity batches and shared precompiled headers for our own targets, so that a clean build
# (a fresh CI machine has no compiler cache) stays short as the code grows.
#
# Unity batches: each target compiles its sources TAVRO_UNITY_BATCH_SIZE at a time in one translation
# unit, so the heavy headers are read and their templates (JSON above all) instantiated once per
# batch, not once per file. Names at file scope (anonymous namespaces, statics) must therefore be
# unique within a target. A file that cannot share a batch yet is marked with
# set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON). A batch (and the
# precompiled header) can also hide a missing #include: a build with -DTAVRO_UNITY_BUILD=OFF
# -DTAVRO_PRECOMPILED_HEADERS=OFF compiles every file on its own again.
#
# Precompiled headers: the standard library and nlohmann-json (in most of our files) are precompiled
# once per build in tavro_pch, and with GoogleTest and GoogleMock once more in tavro_test_pch; every
# target reuses one of the two. Heavy headers that only a few files include (CLI11, SDL, Box2D,
# cpp-httplib) stay out: precompiling them would cost more than it saves.
option(TAVRO_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(TAVRO_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
option(TAVRO_PRECOMPILED_HEADERS "Reuse one precompiled header of the standard and heavy libraries" ON)
# The test code (test programs, the test fixtures' library, the header they share) is compiled at this
# level whatever the build type (but Debug), the libraries it tests at their build type's: at -O1 it
# compiles a third faster than at the release build's -O3. (-O0 halves clang's compile time with the
# sanitizers again, but the level replays' fixtures then run four times slower under ASan.)
set(TAVRO_TEST_OPTIMIZATION "-O1" CACHE STRING "Optimization flag of the test code (empty: the build type's)")

set(tavro_pch_headers
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <deque> <filesystem>
  <fstream> <functional> <iostream> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept>
  <string> <string_view> <thread> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <nlohmann/json.hpp>)

if(TAVRO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  # ccache passes over every compile that reads a precompiled header unless told that the header's
  # macros and times may differ (its documented settings for precompiled headers).
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

if(TAVRO_PRECOMPILED_HEADERS)
  # The donors: each compiles one empty file with the project's warnings, language and build type,
  # so that the header it precompiles is valid for every target that reuses it.
  # Written only when its text changes (file(CONFIGURE)), so that a configure step compiles nothing again.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/tavro_pch.cpp CONTENT "// The precompiled header's own translation unit.\n")
  add_library(tavro_pch OBJECT ${PROJECT_BINARY_DIR}/tavro_pch.cpp)
  target_link_libraries(tavro_pch PRIVATE nlohmann_json::nlohmann_json)
  tavro_warnings(tavro_pch)
  target_compile_definitions(tavro_pch PRIVATE _REENTRANT)
  target_precompile_headers(tavro_pch PRIVATE ${tavro_pch_headers})
  if(TAVRO_BUILD_TESTS)
    add_library(tavro_test_pch OBJECT ${PROJECT_BINARY_DIR}/tavro_pch.cpp)
    target_link_libraries(tavro_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    tavro_warnings(tavro_test_pch)
    target_compile_definitions(tavro_test_pch PRIVATE _REENTRANT)
    target_compile_options(tavro_test_pch PRIVATE $<$<NOT:$<CONFIG:Debug>>:${TAVRO_TEST_OPTIMIZATION}>)
    target_precompile_headers(tavro_test_pch PRIVATE ${tavro_pch_headers} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endif()

# tavro_target_defaults(target [TESTS]): the project's warnings, the shared precompiled header (the
# one with GoogleTest for TESTS) and unity batches, for one of our targets; TESTS also sets the test
# code's optimization (TAVRO_TEST_OPTIMIZATION).
function(tavro_target_defaults target)
  cmake_parse_arguments(D "TESTS" "" "" ${ARGN})
  tavro_warnings(${target})
  if(D_TESTS)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${TAVRO_TEST_OPTIMIZATION}>)
  endif()
  if(TAVRO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVRO_UNITY_BATCH_SIZE})
    # Types at file scope in a batch are no longer in the main file; the warning about their
    # anonymous-namespace members only applies to headers.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  if(TAVRO_PRECOMPILED_HEADERS)
    # The header is only valid where the macros it reads are set alike: SDL's compile flags define
    # _REENTRANT, so every target and both donors do.
    target_compile_definitions(${target} PRIVATE _REENTRANT)
    if(D_TESTS)
      target_precompile_headers(${target} REUSE_FROM tavro_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM tavro_pch)
    endif()
  endif()
endfunction()

# Compiled assets from another tree: with -DTAVRO_ASSETS_FROM=<build dir> the atlases and sounds are
# copied from that tree's assets/ (where its artc and sfxgen made them) instead of being compiled here.
# The sanitizer trees of scripts/test.sh take them from the release tree, so the asset compilers are
# neither built with the sanitizers nor run under them again (what they write does not depend on it).
set(TAVRO_ASSETS_FROM "" CACHE PATH "A build tree whose compiled assets (assets/atlas, assets/audio) this tree copies")
if(TAVRO_ASSETS_FROM)
  get_filename_component(TAVRO_ASSETS_FROM ${TAVRO_ASSETS_FROM} ABSOLUTE)
  if(NOT IS_DIRECTORY ${TAVRO_ASSETS_FROM}/assets/atlas OR NOT IS_DIRECTORY ${TAVRO_ASSETS_FROM}/assets/audio)
    message(FATAL_ERROR "TAVRO_ASSETS_FROM=${TAVRO_ASSETS_FROM}: no assets/atlas and assets/audio there; build that tree "
                        "first (its assets_art and assets_audio targets)")
  endif()
  if(TAVRO_ASSETS_FROM STREQUAL PROJECT_BINARY_DIR)
    message(FATAL_ERROR "TAVRO_ASSETS_FROM names this build tree itself")
  endif()
endif()
