# The DirectDraw display: a scene program drawn on the real window, compared with screenshots of the X screen.
add_executable(display_ddscene ${CMAKE_CURRENT_LIST_DIR}/ddscene.cpp)
target_link_libraries(display_ddscene PRIVATE varn_display)
add_test(NAME display_ddscreens
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ddscene_driver.py $<TARGET_FILE:display_ddscene>)
varn_test_env(display_ddscreens display)
set_tests_properties(display_ddscreens PROPERTIES TIMEOUT 300 RESOURCE_LOCK varn_desktop)
