# Starts on an X server of its own (Xvfb); the X11 round trip that tells the window is painted
# comes from XInput.cpp.
find_package(X11 REQUIRED COMPONENTS Xtst)
rv350_add_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
                ${CMAKE_CURRENT_LIST_DIR}/XInput.cpp
                DEPS app_startup ui platform_ui platform_core Qt6::Widgets X11::X11 X11::Xtst X11::xcb)
