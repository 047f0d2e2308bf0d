# Fixtures of the registration tests: filter DLLs and registration tools.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
foreach(_kind ok fail noexport)
  string(TOUPPER ${_kind} _def)
  add_library(setup_filter_${_kind} SHARED ${CMAKE_CURRENT_LIST_DIR}/filter_dll.cpp)
  target_compile_definitions(setup_filter_${_kind} PRIVATE FILTER_${_def}=1)
  target_link_libraries(setup_filter_${_kind} PRIVATE advapi32)
  target_link_options(setup_filter_${_kind} PRIVATE -Wl,--kill-at)
  set_target_properties(setup_filter_${_kind} PROPERTIES PREFIX "" OUTPUT_NAME filter_${_kind})
  add_dependencies(setup_test_com_register setup_filter_${_kind})
  set_property(TEST setup_test_com_register APPEND PROPERTY
    ENVIRONMENT "VARN_FILTER_${_def}=$<TARGET_FILE:setup_filter_${_kind}>")
endforeach()

foreach(_kind ok fail)
  add_executable(setup_regcodec_${_kind} ${CMAKE_CURRENT_LIST_DIR}/regcodec.cpp)
  if(_kind STREQUAL ok)
    target_compile_definitions(setup_regcodec_${_kind} PRIVATE REGCODEC_EXIT=0)
  else()
    target_compile_definitions(setup_regcodec_${_kind} PRIVATE REGCODEC_EXIT=1)
  endif()
  string(TOUPPER ${_kind} _def)
  add_dependencies(setup_test_codec_register setup_regcodec_${_kind})
  set_property(TEST setup_test_codec_register APPEND PROPERTY
    ENVIRONMENT "VARN_REGCODEC_${_def}=$<TARGET_FILE:setup_regcodec_${_kind}>")
endforeach()
add_dependencies(setup_test_codec_register setup_filter_ok)
# The fixture filter stands in for the system's codec DLL.
set_target_properties(setup_test_codec_register PROPERTIES CROSSCOMPILING_EMULATOR
  "${VARN_PYTHON};${VARN_WINPREFIX};run;--system-file;${CMAKE_CURRENT_BINARY_DIR}/filter_ok.dll=ir50_32.dll;--override;ir50_32=native")
