# Picture windows on the real DirectDraw window, against a model and a screenshot of the X screen.
add_executable(window_pmwin_screen ${CMAKE_CURRENT_LIST_DIR}/pmwin_screen.cpp)
target_link_libraries(window_pmwin_screen PRIVATE varn_window varn_display)
add_test(NAME window_pmwin_screen
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pmwin_screen.py $<TARGET_FILE:window_pmwin_screen>)
varn_test_env(window_pmwin_screen window)
set_tests_properties(window_pmwin_screen PROPERTIES TIMEOUT 120 RESOURCE_LOCK varn_desktop)
# The picture window's scroll offsets and shadow pass on the real DirectDraw window: alone on the X screen.
set_tests_properties(window_test_pmwin_dd PROPERTIES RESOURCE_LOCK varn_desktop)
