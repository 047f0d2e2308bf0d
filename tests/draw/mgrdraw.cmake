# The kit drawing manager with its kit calls counted (the skip-when-unchanged tests).
varn_gtest(draw_mgrdraw_pixels LABEL draw LIBS varn_draw
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mgrdraw_pixels.cpp ${CMAKE_SOURCE_DIR}/draw/mgrdraw.cpp)
target_compile_definitions(draw_mgrdraw_pixels PRIVATE MGR_COUNT_KIT_CALLS)
