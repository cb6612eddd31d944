# Third-party libraries, all from Debian packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(TAVRO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAVRO_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
# librsvg is used by the build-time art compiler only.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)

# Tests labelled "sanitize" also run in the ASan/UBSan and the TSan builds of scripts/test.sh, tests
# labelled "asan" in the ASan/UBSan build only, tests labelled "tsan" (programs that start threads, or
# run a program that does) in the TSan build only; `asan_tests` and `tsan_tests` build just those
# programs.
foreach(t asan_tests tsan_tests)
  if(NOT TARGET ${t})
    add_custom_target(${t})
  endif()
endforeach()

# tavro_test(name SOURCES ... LIBS ... [LABELS unit|soak [sanitize|asan|tsan]]): one GoogleTest program,
# its cases registered with CTest.
function(tavro_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tavro_target_defaults(${name} TESTS)
  # Test code includes by paths from the project root ("tests/game/world/LevelTestSupport.h").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE TAVRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TAVRO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # CTest gets one label per program: a list would be split into separate property arguments.
  list(GET labels 0 label)
  if("sanitize" IN_LIST labels)
    add_dependencies(asan_tests ${name})
    add_dependencies(tsan_tests ${name})
    set(label sanitize)
  elseif("asan" IN_LIST labels)
    add_dependencies(asan_tests ${name})
    set(label asan)
  elseif("tsan" IN_LIST labels)
    add_dependencies(tsan_tests ${name})
    set(label tsan)
  elseif(label STREQUAL "soak")
    # The soak runs its threads against the collector: TSan watches it too (for its bounded time).
    add_dependencies(tsan_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()

# tavro_benchmark(name SOURCES ... LIBS ...): one Google Benchmark program (not run by CTest).
function(tavro_benchmark name)
  if(NOT TAVRO_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  tavro_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE TAVRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TAVRO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
