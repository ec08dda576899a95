// The toolkit alone under a band drag's repaints (DragFloor.h), as a program of its own for
// drag_real_program.sh to drag across.
#include <QApplication>

#include "DragFloor.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dragfloor::TDragFloorWindow window;
    window.show();
    return app.exec();
}
