# Program-level tests: the input-script parser and whole headless runs of the `tavro` binary.
tavro_test(app_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InputScriptTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp
  LIBS app_core)
target_compile_definitions(app_tests PRIVATE TAVRO_BINARY="$<TARGET_FILE:tavro>")
add_dependencies(app_tests tavro)

# The program against the local collector: analytics from a headless run with a pause.
if(TARGET collector AND TARGET sdk_analytics)
  tavro_test(app_end_to_end_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/EndToEndTest.cpp LIBS engine_core)
  target_compile_definitions(app_end_to_end_tests PRIVATE TAVRO_BINARY="$<TARGET_FILE:tavro>"
                                                          COLLECTOR_BINARY="$<TARGET_FILE:collector>")
  add_dependencies(app_end_to_end_tests tavro collector)
endif()
