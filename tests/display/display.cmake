# The tests that use the shared desktop (real windows, the pointer, focus) run one at a time.
set_tests_properties(display_test_win32keys display_test_win32events display_test_win32controls
  PROPERTIES RESOURCE_LOCK varn_desktop)

# Local time after the zone is set, in a northern and a southern zone with summer time
# and in one without (Wine takes the zone from the test's TZ).
foreach(_zone Europe/Berlin Australia/Sydney America/New_York Asia/Kolkata)
  string(REGEX REPLACE "[^A-Za-z]" "_" _name ${_zone})
  varn_gtest(display_tz_${_name} LABEL display LIBS varn_display SOURCES ${CMAKE_CURRENT_LIST_DIR}/tz_local.cpp)
  set_property(TEST display_tz_${_name} APPEND PROPERTY ENVIRONMENT "TZ=${_zone}")
endforeach()

# Real keys and mouse through xdotool into a probe window.
add_executable(display_input_probe ${CMAKE_CURRENT_LIST_DIR}/input_probe.cpp)
target_link_libraries(display_input_probe PRIVATE varn_display)
add_test(NAME display_xdotool
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/input_driver.py $<TARGET_FILE:display_input_probe>)
varn_test_env(display_xdotool display)
set_tests_properties(display_xdotool PROPERTIES RESOURCE_LOCK varn_desktop TIMEOUT 180)

# kb_Read re-entered: the real fatal box in a child, read by the util tests' box reader.
add_executable(display_kb_reenter ${CMAKE_CURRENT_LIST_DIR}/kb_reenter.cpp)
target_link_libraries(display_kb_reenter PRIVATE varn_display)
add_test(NAME display_kb_reenter
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/reenter_driver.py $<TARGET_FILE:display_kb_reenter>
          $<TARGET_FILE:util_errbox>)
varn_test_env(display_kb_reenter display)
set_tests_properties(display_kb_reenter PROPERTIES RESOURCE_LOCK varn_desktop TIMEOUT 180)
# The util tests' fatal-box test looks for the same box title.
if(TEST util_errbox)
  set_tests_properties(util_errbox PROPERTIES RESOURCE_LOCK varn_desktop)
endif()
