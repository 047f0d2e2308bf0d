# The demo product's own programs, run by the test from the build's programs folder.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_dependencies(setup_test_demo_programs ${VARN_DEMO_PROGRAM_TARGETS})
set_property(TEST setup_test_demo_programs APPEND PROPERTY ENVIRONMENT "VARN_DEMO_PROGRAMS=${VARN_DEMO_PROGRAMS}")
