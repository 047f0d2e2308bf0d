# The touch-keyboard test moves its display window on the shared desktop.
set_tests_properties(display_test_touchkb PROPERTIES RESOURCE_LOCK varn_desktop)
