# Extra tests of the string, date and file utilities.

# The date table, computed by Python's datetime at build time.
set(strfile_tm_table ${CMAKE_CURRENT_BINARY_DIR}/strfile_tm_oracle.txt)
add_custom_command(OUTPUT ${strfile_tm_table}
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/util/strfile_tm_oracle.py ${strfile_tm_table}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/util/strfile_tm_oracle.py
  COMMENT "Date table from Python datetime")
add_custom_target(strfile_tm_oracle ALL DEPENDS ${strfile_tm_table})
add_dependencies(util_test_tm strfile_tm_oracle)
set_property(TEST util_test_tm APPEND PROPERTY ENVIRONMENT "VARN_TM_ORACLE=${strfile_tm_table}")

# deltree run under Wine on fixture trees, results checked from the Linux side.
add_executable(strfile_deltree_run ${CMAKE_CURRENT_SOURCE_DIR}/util/strfile_deltree_run.cpp)
target_link_libraries(strfile_deltree_run PRIVATE varn_util)
add_test(NAME util_strfile_deltree
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/util/strfile_deltree.py
          $<TARGET_FILE:strfile_deltree_run>)
varn_test_env(util_strfile_deltree util)

# The write checks' kept folders, in one process, against links planted from the Linux side.
add_executable(pcdir_link_probe ${CMAKE_CURRENT_SOURCE_DIR}/util/pcdir_link_probe.cpp)
target_link_libraries(pcdir_link_probe PRIVATE varn_util)
add_test(NAME util_pcdir_link_cache
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/util/pcdir_link_cache.py $<TARGET_FILE:pcdir_link_probe>)
varn_test_env(util_pcdir_link_cache util)
