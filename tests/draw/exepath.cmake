# Program folder: a probe started as a child with PROG set or not, by bare name.
add_executable(draw_exepath_probe ${CMAKE_CURRENT_LIST_DIR}/exepath_probe.cpp)
target_link_libraries(draw_exepath_probe PRIVATE varn_draw)
set_target_properties(draw_exepath_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
varn_gtest(draw_exepath LABEL draw LIBS varn_draw SOURCES ${CMAKE_CURRENT_LIST_DIR}/exepath_test.cpp)
add_dependencies(draw_exepath draw_exepath_probe)
