# The drags run on an X server of their own (Xvfb) with the mouse made by its XTest extension.
find_package(X11 REQUIRED COMPONENTS Xtst)
rv350_add_bench(bench_eqedit SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_eqedit.cpp
                ${CMAKE_CURRENT_LIST_DIR}/XInput.cpp
                DEPS Qt6::Widgets ui link platform_ui platform_core X11::X11 X11::Xtst X11::xcb)

# Where the real-program drag script (drag_real_program.sh) presses.
rv350_add_bench(drag_points SOURCES ${CMAKE_CURRENT_LIST_DIR}/drag_points.cpp
                DEPS Qt6::Widgets ui link widgets platform_ui platform_core)

# The toolkit alone under the same drag (drag_real_program.sh runs it last).
rv350_add_bench(drag_floor SOURCES ${CMAKE_CURRENT_LIST_DIR}/drag_floor.cpp DEPS Qt6::Widgets)
