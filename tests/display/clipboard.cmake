# The second program of the clipboard test, beside the test program.
add_executable(display_clip_peer ${CMAKE_CURRENT_LIST_DIR}/clip_peer.cpp)
add_dependencies(display_test_clipboard display_clip_peer)
set_tests_properties(display_test_clipboard PROPERTIES RESOURCE_LOCK varn_desktop)
