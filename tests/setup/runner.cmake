# The command runner's child program.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_executable(setup_run_child ${CMAKE_CURRENT_LIST_DIR}/run_child.cpp)
add_dependencies(setup_test_sys_run setup_run_child)
set_property(TEST setup_test_sys_run APPEND PROPERTY
  ENVIRONMENT "VARN_RUN_CHILD=$<TARGET_FILE:setup_run_child>")
