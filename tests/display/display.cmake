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
