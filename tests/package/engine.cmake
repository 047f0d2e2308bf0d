# Package engine core: generated cipher vectors, and the pkdata fixtures made by the packaging tool.
set(_pkgen ${CMAKE_BINARY_DIR}/generated/tests)
file(MAKE_DIRECTORY ${_pkgen})
add_custom_command(
  OUTPUT ${_pkgen}/cipher_vectors.h
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/cipher_vectors.py ${_pkgen}/cipher_vectors.h
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cipher_vectors.py
  COMMENT "Computing Blowfish vectors with Python"
  VERBATIM)
target_sources(package_test_cipher PRIVATE ${_pkgen}/cipher_vectors.h)
target_include_directories(package_test_cipher PRIVATE ${_pkgen})

# pkdata reader on fixtures built by the packaging tool at test time (pkdata_driver.py).
add_executable(package_pkdata_test ${CMAKE_CURRENT_LIST_DIR}/pkdata_test.cpp ${CMAKE_CURRENT_LIST_DIR}/bundle.cpp)
target_include_directories(package_pkdata_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(package_pkdata_test PRIVATE varn_package GTest::gtest GTest::gtest_main)
add_test(NAME package_pkdata
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pkdata_driver.py ${CMAKE_SOURCE_DIR}/tools/packtool.py
          $<TARGET_FILE:package_pkdata_test>)
varn_test_env(package_pkdata package)

# Entry names with the packaging tool's verdict on each (name_cases.py).
add_custom_command(
  OUTPUT ${_pkgen}/name_cases.h
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/name_cases.py ${CMAKE_SOURCE_DIR}/tools ${_pkgen}/name_cases.h
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/name_cases.py ${CMAKE_SOURCE_DIR}/tools/pack/manifest.py
  COMMENT "Entry-name cases judged by the packaging tool"
  VERBATIM)
target_sources(package_pkdata_test PRIVATE ${_pkgen}/name_cases.h)
target_include_directories(package_pkdata_test PRIVATE ${_pkgen})
