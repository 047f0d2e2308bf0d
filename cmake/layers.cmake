# varn_layer(folder deps): the folder's static library varn_<folder> from the
# *.cpp files of the folder and of its subfolders (one concern each; app/ holds
# programs, not library code), plus the folder's own CMakeLists.txt when it has
# one (generated sources, extra programs).
function(varn_layer dir deps)
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c
    ${CMAKE_SOURCE_DIR}/${dir}/*/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*/*.c)
  list(FILTER srcs EXCLUDE REGEX "/${dir}/app/")
  if(srcs)
    add_library(varn_${dir} STATIC ${srcs})
    target_link_libraries(varn_${dir} PUBLIC ${deps})
  else()
    add_library(varn_${dir} INTERFACE)
    target_link_libraries(varn_${dir} INTERFACE ${deps})
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# varn_gtest(name LABEL label LIBS libs... SOURCES files... [ARGS args...]):
# a GoogleTest program run under Wine by ctest, with the test environment.
function(varn_gtest name)
  cmake_parse_arguments(T "" "LABEL" "LIBS;SOURCES;ARGS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  varn_test_env(${name} ${T_LABEL})
  if(T_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${T_PROPERTIES})
  endif()
endfunction()

# varn_test_env(test label): label, the shared Wine/Xvfb fixture and the
# variables tests use to find the tree.
function(varn_test_env test label)
  set_tests_properties(${test} PROPERTIES
    LABELS "${label}"
    FIXTURES_REQUIRED varn_env
    ENVIRONMENT "VARN_BUILD=${CMAKE_BINARY_DIR};VARN_SOURCE=${CMAKE_SOURCE_DIR};VARN_PYTHON=${VARN_PYTHON}")
endfunction()
