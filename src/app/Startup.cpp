#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "controls/gdiplus/AdvGDIP.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SingleInstance.h"
#include "ui/dialogs/DialogBindings.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/dialogs/Fbbeinformation.h"
#include "ui/dialogs/Fcomp.h"
#include "ui/dialogs/Fdocument.h"
#include "ui/dialogs/Fechofbeq.h"
#include "ui/dialogs/Fexciter.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Ffactory.h"
#include "ui/dialogs/Fhiddata.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Flockpassword.h"
#include "ui/dialogs/Flocksetup.h"
#include "ui/dialogs/Fmemo.h"
#include "ui/dialogs/Fmicabselect.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fnetworksetup.h"
#include "ui/dialogs/Fpeqrst.h"
#include "ui/dialogs/Fpresetlists.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/dialogs/Frvb.h"
#include "ui/dialogs/Fstorename.h"
#include "ui/dialogs/Ftest.h"
#include "ui/main/Fmain.h"

void CreateApplicationForms(TApplication& app) {
    app.Initialize();
    app.MainFormOnTaskBar = true;
    app.SetTitle(kApplicationTitle);
    // Every window is created hidden, the main window first, in the program's fixed order.
    app.CreateForm(fmMain);
    // The main window's pictures decode while the other windows are made, not at its first
    // paint.
    DecodeShownImagesInBackground(*fmMain);
    app.CreateForm(fmStorePreset);
    app.CreateForm(fmRecallPreset);
    app.CreateForm(fmStoreName);
    app.CreateForm(fmNetwork);
    app.CreateForm(fmLockPassWord);
    app.CreateForm(fmLockSetup);
    app.CreateForm(fmProcess);
    app.CreateForm(fmInformation);
    app.CreateForm(fmHidData);
    app.CreateForm(fmNetworkSetup);
    app.CreateForm(fmExciter);
    app.CreateForm(fmBbe);
    app.CreateForm(fmBbeInformation);
    app.CreateForm(fmEchoFbEq);
    app.CreateForm(fmComp);
    app.CreateForm(fmAbout);
    app.CreateForm(fmPeqRst);
    app.CreateForm(fmMicABSelect);
    app.CreateForm(fmExit);
    app.CreateForm(fmFactory);
    app.CreateForm(fmMemo);
    app.CreateForm(fmRvb);
    app.CreateForm(fmTest);
    app.CreateForm(fmIrCode);
    app.CreateForm(fmIrCodeEnglish);
    app.CreateForm(fmWorkingStatus);
    app.CreateForm(fmWorkingStatusEnglish);
    app.CreateForm(fmRs232Code);
    app.CreateForm(fmRs232CodeEnglish);
    BindPresetDialogs();
    BindDialogWindows();
    BindCompDialog();
    // The main window's close asks first, without waiting for the answer.
    fmMain->ShowExitDialog = [] {
        if (fmExit) fmExit->Show();
    };
}

int RunProgram(TApplication& app, const std::function<void(TApplication&)>& create) {
    try {
        create(app);
        if (TForm* main = app.MainForm()) main->Show();
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        app.ShowException(e.what());
    } catch (...) {
        app.ShowException("");
    }
    return 1;
}

std::string InstanceKey() {
    const char* key = std::getenv("RV350_INSTANCE_KEY");
    return key && *key ? key : "rv350edit";
}

int ProgramMain(int argc, char** argv) {
    TApplication app(argc, argv);
    // The drawing layer starts before any window is made and ends when the loop has ended.
    struct DrawingLayer {
        DrawingLayer() { GdiplusLayerStartup(); }
        ~DrawingLayer() { GdiplusLayerShutdown(); }
    } drawingLayer;
    // A copy already running for this user on this display is brought to the front and this
    // one ends without a window, as a second start of a desktop program does. Only a copy that
    // did not take the request leaves nothing to see; whoever started this from a terminal
    // hears of it there.
    TSingleInstance instance(InstanceKey());
    if (!instance.Acquire()) {
        if (!instance.Reached())
            std::fprintf(stderr, "rv350edit: already running on this display, not answering\n");
        return 0;
    }
    return RunProgram(app, [&instance](TApplication& a) {
        CreateApplicationForms(a);
        instance.SetWindow(a.MainForm());
    });
}
