# Golden images of the graphic borders: the scene renderer and its Python comparer.
add_executable(window_golden_borders ${CMAKE_CURRENT_LIST_DIR}/golden_borders.cpp)
target_link_libraries(window_golden_borders PRIVATE varn_window varn_display varn_draw varn_util GTest::gtest)
add_dependencies(window_golden_borders varn_fonts)
add_test(NAME window_golden
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/golden.py
          $<TARGET_FILE:window_golden_borders> ${CMAKE_CURRENT_LIST_DIR}/golden)
varn_test_env(window_golden window)

# A CUA window iconified and restored on the real DirectDraw display, against screenshots.
add_executable(window_icon_screen ${CMAKE_CURRENT_LIST_DIR}/icon_screen.cpp)
target_link_libraries(window_icon_screen PRIVATE varn_window varn_display varn_draw varn_util)
add_test(NAME window_icon_screen
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/icon_screen_driver.py $<TARGET_FILE:window_icon_screen>)
varn_test_env(window_icon_screen window)
set_tests_properties(window_icon_screen PROPERTIES TIMEOUT 180 RESOURCE_LOCK varn_desktop)

# Containers nested too deep: the real fatal box, read by the util tests' box reader.
add_executable(window_childgo_nest ${CMAKE_CURRENT_LIST_DIR}/childgo_nest.cpp)
target_link_libraries(window_childgo_nest PRIVATE varn_window varn_display varn_draw varn_util)
add_test(NAME window_childgo_nest
  COMMAND ${VARN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/display/reenter_driver.py $<TARGET_FILE:window_childgo_nest>
          $<TARGET_FILE:util_errbox> 1014)
varn_test_env(window_childgo_nest window)
set_tests_properties(window_childgo_nest PROPERTIES RESOURCE_LOCK varn_desktop TIMEOUT 180)
