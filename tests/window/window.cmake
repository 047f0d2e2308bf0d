# Golden images of the graphic borders: the scene renderer and its Python comparer.
add_executable(window_golden_borders ${CMAKE_CURRENT_LIST_DIR}/golden_borders.cpp)
target_link_libraries(window_golden_borders PRIVATE varn_window varn_display varn_draw varn_util GTest::gtest)
add_dependencies(window_golden_borders varn_fonts)
add_test(NAME window_golden
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/golden.py
          $<TARGET_FILE:window_golden_borders> ${CMAKE_CURRENT_LIST_DIR}/golden)
varn_test_env(window_golden window)
