# Starts on an X server of its own (Xvfb); the X11 round trip that tells the window is painted
# comes from XInput.cpp. empty_window is the toolkit-only start it is compared with.
find_package(X11 REQUIRED COMPONENTS Xtst)
rv350_add_bench(empty_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/empty_window.cpp
                ${CMAKE_CURRENT_LIST_DIR}/XInput.cpp
                DEPS Qt6::Widgets X11::X11 X11::Xtst X11::xcb)
rv350_add_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
                ${CMAKE_CURRENT_LIST_DIR}/XInput.cpp
                DEPS app_startup ui platform_ui platform_core Qt6::Widgets X11::X11 X11::Xtst X11::xcb)
add_dependencies(bench_startup empty_window)
target_compile_definitions(bench_startup PRIVATE RV350_EMPTY_WINDOW="$<TARGET_FILE:empty_window>")
