# The installer's run with the recorder in place of the window needs the demo's package file.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_dependencies(setup_test_setup_driver varn_packages)
set_property(TEST setup_test_setup_driver APPEND PROPERTY ENVIRONMENT "VARN_DEMO=${CMAKE_BINARY_DIR}/demo")

# The explorer stand-in of the private prefixes, and its probe.
add_executable(setup_explorer_standin WIN32 ${CMAKE_CURRENT_LIST_DIR}/explorer_standin.cpp)
set(VARN_EXPLORER_STANDIN ${CMAKE_CURRENT_BINARY_DIR}/setup_explorer_standin.exe)
add_executable(setup_explorer_probe ${CMAKE_CURRENT_LIST_DIR}/explorer_probe.cpp)
target_link_libraries(setup_explorer_probe PRIVATE shell32 GTest::gtest)
add_dependencies(setup_explorer_probe setup_explorer_standin setup_tool_recorder)
varn_setup_test(setup_explorer_probe PROGRAM setup_explorer_probe
  OPTIONS --explorer ${VARN_EXPLORER_STANDIN} ARGS $<TARGET_FILE:setup_tool_recorder>)
