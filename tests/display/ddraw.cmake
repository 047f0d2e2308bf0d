# The DirectDraw display: a scene program drawn on the real window, compared with screenshots of the X screen.
add_executable(display_ddscene ${CMAKE_CURRENT_LIST_DIR}/ddscene.cpp)
target_link_libraries(display_ddscene PRIVATE varn_display)
add_test(NAME display_ddscreens
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ddscene_driver.py $<TARGET_FILE:display_ddscene>)
varn_test_env(display_ddscreens display)
set_tests_properties(display_ddscreens PROPERTIES TIMEOUT 300 RESOURCE_LOCK varn_desktop)
# The manager's tests open real windows: not beside the screenshots.
set_tests_properties(display_test_mgrdd display_test_mgrslots PROPERTIES RESOURCE_LOCK varn_desktop)

# Failed opens and the fatal lock in child processes, their message boxes read and closed.
add_executable(display_ddfail ${CMAKE_CURRENT_LIST_DIR}/ddfail.cpp)
target_link_libraries(display_ddfail PRIVATE varn_display)
add_test(NAME display_ddfailures
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ddfail_driver.py $<TARGET_FILE:display_ddfail>)
varn_test_env(display_ddfailures display)
set_tests_properties(display_ddfailures PROPERTIES TIMEOUT 300 RESOURCE_LOCK varn_desktop)

# A ddraw.dll planted beside a copy of the scene program is never loaded.
set(_planted ${CMAKE_BINARY_DIR}/tests/planted)
add_library(planted_ddraw SHARED ${CMAKE_CURRENT_LIST_DIR}/planted_ddraw.cpp)
set_target_properties(planted_ddraw PROPERTIES OUTPUT_NAME ddraw PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${_planted})
add_custom_command(TARGET display_ddscene POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_planted}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:display_ddscene> ${_planted}/)
add_dependencies(display_ddscene planted_ddraw)
add_test(NAME display_ddplanted
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/planted_driver.py ${_planted}/display_ddscene.exe
          ${CMAKE_OBJDUMP})
varn_test_env(display_ddplanted display)
set_tests_properties(display_ddplanted PROPERTIES TIMEOUT 120 RESOURCE_LOCK varn_desktop)
