# Golden images of the kit: the scene renderer and its Python comparer.
add_executable(kit_golden_render ${CMAKE_CURRENT_LIST_DIR}/golden_render.cpp)
target_link_libraries(kit_golden_render PRIVATE varn_kit)
add_test(NAME kit_golden
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/golden.py
          $<TARGET_FILE:kit_golden_render> ${CMAKE_CURRENT_LIST_DIR}/golden)
varn_test_env(kit_golden kit)
