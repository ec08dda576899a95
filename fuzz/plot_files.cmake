# The plot's file parsers: each parses, writes what it read, parses that again and compares.
foreach(part plot_config annotation_file channel_config text_data shared_x_log compact_interval channel_data
        translation_file)
  rv350_add_fuzz(fuzz_${part} SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_${part}.cpp
    DEPS controls_instrument platform_ui Qt6::Widgets)
endforeach()
