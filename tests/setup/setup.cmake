# Installer steps run on the real engine under Wine, checked from the Linux side.
add_executable(steps_run ${CMAKE_CURRENT_LIST_DIR}/steps_run.cpp)
target_link_libraries(steps_run PRIVATE varn_setup)
add_dependencies(steps_run varn_packages)
foreach(_t folders backup presets obsolete uninstall)
  add_test(NAME setup_steps_${_t}
    COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/steps_${_t}.py $<TARGET_FILE:steps_run>)
  varn_test_env(setup_steps_${_t} setup)
  set_property(TEST setup_steps_${_t} APPEND PROPERTY ENVIRONMENT "VARN_DEMO=${CMAKE_BINARY_DIR}/demo")
endforeach()
