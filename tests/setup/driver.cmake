# The installer's run with the recorder in place of the window needs the demo's package file.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_dependencies(setup_test_setup_driver varn_packages)
set_property(TEST setup_test_setup_driver APPEND PROPERTY ENVIRONMENT "VARN_DEMO=${CMAKE_BINARY_DIR}/demo")
