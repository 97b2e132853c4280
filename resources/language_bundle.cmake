# k4m_add_language_bundle(<target> <table.txt> <bundle file>)
# Makes a language bundle: a Qt binary resource file that holds the string table as "strings.txt",
# the one name the editor reads from a bundle. <target> is a custom target that builds it.
function(k4m_add_language_bundle target table bundle)
  get_filename_component(table "${table}" ABSOLUTE)
  get_filename_component(name "${bundle}" NAME)
  set(qrc "${CMAKE_CURRENT_BINARY_DIR}/language-bundles/${name}.qrc")
  file(CONFIGURE OUTPUT "${qrc}" CONTENT
"<RCC><qresource prefix=\"/\"><file alias=\"strings.txt\">${table}</file></qresource></RCC>\n")
  add_custom_command(OUTPUT "${bundle}"
    COMMAND Qt6::rcc --binary --output "${bundle}" "${qrc}"
    DEPENDS "${table}" "${qrc}" Qt6::rcc
    COMMENT "Language bundle ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${bundle}")
endfunction()
