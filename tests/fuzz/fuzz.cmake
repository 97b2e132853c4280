# Builds the fuzz project (CMakeLists.txt beside this file) with clang inside the test build, and
# runs the Keytable reader's fuzz target for a few seconds as a test.
include(ExternalProject)
find_program(K4M_CLANGXX NAMES clang++ REQUIRED)

set(K4M_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(k4m_fuzz
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
  BINARY_DIR ${K4M_FUZZ_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${K4M_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

add_test(NAME KeytableReaderFuzz COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run ${K4M_FUZZ_DIR} 5)
set_tests_properties(KeytableReaderFuzz PROPERTIES TIMEOUT ${K4M_TEST_TIMEOUT})
