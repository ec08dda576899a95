#include "app/Startup.h"

#include "platform/ui/Forms.h"
#include "ui/main/Fmain.h"

void CreateApplicationForms(TApplication& app) {
    app.Initialize();
    app.MainFormOnTaskBar = true;
    app.SetTitle(kApplicationTitle);
    app.CreateForm(fmMain);
}

int ProgramMain(int argc, char** argv) {
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    fmMain->Show();
    app.Run();
    return 0;
}
