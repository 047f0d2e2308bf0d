# The installer's run with the recorder in place of the window needs the demo's package file.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_dependencies(setup_test_setup_driver varn_packages setup_explorer_standin setup_tool_recorder)
# The product's start goes to the explorer stand-in, the firewall rules to the netsh recorder.
set_target_properties(setup_test_setup_driver PROPERTIES CROSSCOMPILING_EMULATOR
  "${VARN_PYTHON};${VARN_WINPREFIX};run;--explorer;${CMAKE_CURRENT_BINARY_DIR}/setup_explorer_standin.exe;--recorder;netsh=${CMAKE_CURRENT_BINARY_DIR}/setup_tool_recorder.exe")
set_property(TEST setup_test_setup_driver APPEND PROPERTY ENVIRONMENT "VARN_DEMO=${CMAKE_BINARY_DIR}/demo")
varn_setup_test(setup_driver_win7 PROGRAM setup_test_setup_driver
  OPTIONS --exe-name driver_win7.exe --version win7 ARGS --gtest_filter=*Windows*)

# The explorer stand-in of the private prefixes, and its probe.
add_executable(setup_explorer_standin WIN32 ${CMAKE_CURRENT_LIST_DIR}/explorer_standin.cpp)
set(VARN_EXPLORER_STANDIN ${CMAKE_CURRENT_BINARY_DIR}/setup_explorer_standin.exe)
add_executable(setup_explorer_probe ${CMAKE_CURRENT_LIST_DIR}/explorer_probe.cpp)
target_link_libraries(setup_explorer_probe PRIVATE shell32 GTest::gtest)
add_dependencies(setup_explorer_probe setup_explorer_standin setup_tool_recorder)
varn_setup_test(setup_explorer_probe PROGRAM setup_explorer_probe
  OPTIONS --explorer ${VARN_EXPLORER_STANDIN} ARGS $<TARGET_FILE:setup_tool_recorder>)

# The program itself against the local HTTPS demo server on the download URL's port.
foreach(_case bad-switches quiet-as server-404)
  add_test(NAME setup_e2e_${_case}
    COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/e2e_quiet.py $<TARGET_FILE:setup_varn_online>
            $<TARGET_FILE:update_rootcert> ${VARN_EXPLORER_STANDIN} ${_case})
  varn_test_env(setup_e2e_${_case} setup)
  set_tests_properties(setup_e2e_${_case} PROPERTIES LABELS "setup;e2e" RESOURCE_LOCK https_47443 TIMEOUT 300)
endforeach()

# The program driven through its menu on an Xvfb of its own (tests/setup/e2e_walk.py); the
# walk-through is the run command's own (scripts/run --walk, without its build step).
add_executable(setup_hold_mark ${CMAKE_CURRENT_LIST_DIR}/hold_mark.cpp)
# The text-file handler: the tool recorder as a windowless program (a console one would take the focus).
add_executable(setup_file_recorder WIN32 ${CMAKE_CURRENT_LIST_DIR}/tool_recorder.cpp)
add_test(NAME setup_run_walk COMMAND ${CMAKE_SOURCE_DIR}/scripts/run --walk)
varn_test_env(setup_run_walk setup)
set_property(TEST setup_run_walk APPEND PROPERTY ENVIRONMENT "VARN_BUILD_DIR=${CMAKE_BINARY_DIR};VARN_RUN_BUILT=1")
set_tests_properties(setup_run_walk PROPERTIES LABELS "setup;e2e" RESOURCE_LOCK https_47443 TIMEOUT 600)
foreach(_case nosys quiet startup held)
  add_test(NAME setup_e2e_${_case} COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/e2e_walk.py ${_case})
  varn_test_env(setup_e2e_${_case} setup)
  set_tests_properties(setup_e2e_${_case} PROPERTIES LABELS "setup;e2e" RESOURCE_LOCK https_47443 TIMEOUT 600)
endforeach()
set_tests_properties(setup_e2e_held PROPERTIES LABELS "setup;e2e;slow")
