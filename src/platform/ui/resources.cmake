# The program's compiled-in resources: every file below resources/ (window descriptions,
# language tables, artwork) under its path there, e.g. ":/forms/Fmain.form". A .qrc listing
# them is generated at configure time; InitProgramResources() registers the data explicitly.
file(GLOB_RECURSE rv350_resource_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
list(FILTER rv350_resource_files EXCLUDE REGEX "(/README[^/]*|~)$")
if(rv350_resource_files)
  set(rv350_qrc ${CMAKE_CURRENT_BINARY_DIR}/rv350_resources.qrc)
  set(rv350_qrc_text "<RCC>\n  <qresource prefix=\"/\">\n")
  foreach(f ${rv350_resource_files})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/resources ${f})
    string(APPEND rv350_qrc_text "    <file alias=\"${rel}\">${f}</file>\n")
  endforeach()
  string(APPEND rv350_qrc_text "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${rv350_qrc} CONTENT "${rv350_qrc_text}")
  qt6_add_resources(rv350_resource_sources ${rv350_qrc})
  target_sources(platform_ui PRIVATE ${rv350_resource_sources})
  target_compile_definitions(platform_ui PRIVATE RV350_HAS_RESOURCES)
endif()
