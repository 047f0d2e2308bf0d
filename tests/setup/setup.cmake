# Installer steps run on the real engine under Wine, checked from the Linux side.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_executable(steps_run ${CMAKE_CURRENT_LIST_DIR}/steps_run.cpp)
target_link_libraries(steps_run PRIVATE varn_setup)
add_dependencies(steps_run varn_packages)
foreach(_t folders backup presets obsolete uninstall shortcuts links)
  add_test(NAME setup_steps_${_t}
    COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/steps_${_t}.py $<TARGET_FILE:steps_run>)
  varn_test_env(setup_steps_${_t} setup)
  set_property(TEST setup_steps_${_t} APPEND PROPERTY ENVIRONMENT "VARN_DEMO=${CMAKE_BINARY_DIR}/demo")
endforeach()

# The memory-test sequence computed by Python.
set(_pctest_oracle ${CMAKE_BINARY_DIR}/generated/tests/pctest_oracle.h)
add_custom_command(OUTPUT ${_pctest_oracle}
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pctest_oracle.py ${_pctest_oracle}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pctest_oracle.py
  COMMENT "Memory-test sequence from Python"
  VERBATIM)
target_sources(setup_test_pctest PRIVATE ${_pctest_oracle})
target_include_directories(setup_test_pctest PRIVATE ${CMAKE_BINARY_DIR}/generated/tests)

# One real 500 MiB computer check.
varn_setup_test(setup_check_real PROGRAM setup_test_check
  ARGS --gtest_also_run_disabled_tests --gtest_filter=CheckReal.*)
set_property(TEST setup_check_real APPEND PROPERTY LABELS slow)
