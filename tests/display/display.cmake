# The tests that use the shared desktop (real windows, the pointer, focus) run one at a time.
set_tests_properties(display_test_win32keys display_test_win32events display_test_win32controls
  PROPERTIES RESOURCE_LOCK varn_desktop)
