# Text runs through the vector layer's box text (links the window library).
varn_gtest(draw_ogl_text LABEL draw LIBS varn_window varn_display varn_draw varn_util
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ogl_text.cpp)
add_dependencies(draw_ogl_text varn_fonts)
