# Language bundles beside the test executable, whose GetExeFolder is its own folder:
#   en-EN.rcc       the editor's English bundle
#   xx-XX.rcc       a test table of four strings that lacks every other (105, 130 and 1044
#                   among them), holds an empty string 101, a tab inside string 102 and a
#                   string 32775 longer than a tool tip
#   xx-XX.lang      the same bundle under a name with an extension of its own
#   broken-XX.rcc   a file that exists but is no bundle
set(K4M_TEST_BUNDLE_DIR ${CMAKE_CURRENT_BINARY_DIR})

k4m_add_language_bundle(k4m_test_bundle_en ${PROJECT_SOURCE_DIR}/resources/strings/en-EN.txt
  ${K4M_TEST_BUNDLE_DIR}/en-EN.rcc)
k4m_add_language_bundle(k4m_test_bundle_xx ${CMAKE_CURRENT_SOURCE_DIR}/data/xx-XX.txt
  ${K4M_TEST_BUNDLE_DIR}/xx-XX.rcc)
k4m_add_language_bundle(k4m_test_bundle_xx_lang ${CMAKE_CURRENT_SOURCE_DIR}/data/xx-XX.txt
  ${K4M_TEST_BUNDLE_DIR}/xx-XX.lang)

add_custom_command(OUTPUT ${K4M_TEST_BUNDLE_DIR}/broken-XX.rcc
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/data/not-a-bundle.rcc
          ${K4M_TEST_BUNDLE_DIR}/broken-XX.rcc
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/not-a-bundle.rcc
  VERBATIM)
add_custom_target(k4m_test_bundle_broken ALL DEPENDS ${K4M_TEST_BUNDLE_DIR}/broken-XX.rcc)

add_dependencies(k4m_editor_tests
  k4m_test_bundle_en k4m_test_bundle_xx k4m_test_bundle_xx_lang k4m_test_bundle_broken)

# The string-table tests read the source tables too.
target_compile_definitions(k4m_editor_tests PRIVATE
  K4M_STRINGS_DIR="${PROJECT_SOURCE_DIR}/resources/strings")
