#include "app/Startup.h"

#include "platform/ui/Forms.h"
#include "ui/dialogs/Fhiddata.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

void CreateApplicationForms(TApplication& app) {
    app.Initialize();
    app.MainFormOnTaskBar = true;
    app.SetTitle(kApplicationTitle);
    // Every window is created hidden, the main window first, in the program's fixed order.
    app.CreateForm(fmMain);
    app.CreateForm(fmNetwork);
    app.CreateForm(fmProcess);
    app.CreateForm(fmInformation);
    app.CreateForm(fmHidData);
}

int ProgramMain(int argc, char** argv) {
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    fmMain->Show();
    app.Run();
    return 0;
}
