# The LSA test's disabled suites, each in a run of its own (the LSA set is
# bound once per process).
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
varn_setup_test(setup_lsa_nowellknown PROGRAM setup_test_sys_lsa
  ARGS --gtest_also_run_disabled_tests --gtest_filter=Lsa.DISABLED_WithoutWellKnownSid)
varn_setup_test(setup_lsa_system PROGRAM setup_test_sys_lsa
  ARGS --gtest_also_run_disabled_tests --gtest_filter=LsaSystem.*)
