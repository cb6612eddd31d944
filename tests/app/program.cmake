# Program-level tests: the input-script parser and whole headless runs of the `tavro` binary.
tavro_test(app_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InputScriptTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp
  LIBS app_core)
target_compile_definitions(app_tests PRIVATE TAVRO_BINARY="$<TARGET_FILE:tavro>")
add_dependencies(app_tests tavro)
