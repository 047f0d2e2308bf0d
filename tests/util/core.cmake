# The fatal reporter's real message box: a child raises it, a Python driver
# reads and closes the box on the test display and checks the exit status.
add_executable(util_errbox ${CMAKE_CURRENT_LIST_DIR}/errbox.cpp)
target_link_libraries(util_errbox PRIVATE varn_util)
add_test(NAME util_errbox
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/errbox_driver.py $<TARGET_FILE:util_errbox>)
varn_test_env(util_errbox util)
set_tests_properties(util_errbox PROPERTIES TIMEOUT 180)
