// The HID device controller as a window-description component: created with the window, its
// events bound by name to the window's handlers once the whole description is read, and its
// notifications arriving through the window's message target.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/FakeHidTree.h"
#include "link/HidDescriptors.h"
#include "link/TestHidLibrary.h"
#include "platform/ui/Forms.h"
#include "ui/main/HidCtlComponent.h"

namespace {

const char* const kFullBinding =
    "object fmProbe: TForm\n"
    "  object HidCtl: TJvHidDeviceController\n"
    "    OnArrival = ProbeArrival\n"
    "    OnRemoval = ProbeRemoval\n"
    "    OnEnumerate = ProbeEnumerate\n"
    "    OnDeviceChange = ProbeDeviceChange\n"
    "    OnDeviceData = ProbeDeviceData\n"
    "    OnDeviceDataError = ProbeDeviceDataError\n"
    "    OnDeviceUnplug = ProbeDeviceUnplug\n"
    "  end\n"
    "end\n";

// A window that records which handler the controller called.
class TfmProbe : public TForm {
  public:
    // Every handler name is registered before any description is read, so each name in the
    // description can be found when the controller's events are bound. ProbeClick is registered
    // only so that a description can name a handler whose shape does not fit the event it is bound
    // to.
    TfmProbe() : TForm(nullptr) {
        RegisterHidComponents();
        RegisterHandler("ProbeArrival", &TfmProbe::ProbeArrival);
        RegisterHandler("ProbeRemoval", &TfmProbe::ProbeRemoval);
        RegisterHandler("ProbeEnumerate", &TfmProbe::ProbeEnumerate);
        RegisterHandler("ProbeDeviceChange", &TfmProbe::ProbeDeviceChange);
        RegisterHandler("ProbeDeviceData", &TfmProbe::ProbeDeviceData);
        RegisterHandler("ProbeDeviceDataError", &TfmProbe::ProbeDeviceDataError);
        RegisterHandler("ProbeDeviceUnplug", &TfmProbe::ProbeDeviceUnplug);
        RegisterHandler("ProbeClick", &TfmProbe::ProbeClick);
    }
    ~TfmProbe() override {
        // The handlers record into this window's members: the controller goes first.
        if (HidCtl()) HidCtl()->Free();
    }
    // The controller is looked up by name on each call and may be null, so the destructor and
    // Dispatch both check before using it.
    TJvHidDeviceControllerComponent* HidCtl() {
        return FindComponent<TJvHidDeviceControllerComponent>("HidCtl");
    }

    void ProbeArrival(TJvHidDevice*) { calls.push_back("Arrival"); }
    void ProbeRemoval(TJvHidDevice*) { calls.push_back("Removal"); }
    bool ProbeEnumerate(TJvHidDevice*, int) {
        calls.push_back("Enumerate");
        return true;
    }
    // The sender is recorded so the test can compare it with the component, and the call to
    // Enumerate here is what produces the Enumerate entries the first test counts.
    void ProbeDeviceChange(TJvHidDeviceController* sender) {
        calls.push_back("DeviceChange");
        senders.push_back(sender);
        sender->Enumerate();
    }
    void ProbeDeviceData(TJvHidDevice*, uint8_t, const uint8_t*, uint16_t) {
        calls.push_back("DeviceData");
    }
    void ProbeDeviceDataError(TJvHidDevice*, uint32_t) { calls.push_back("DeviceDataError"); }
    void ProbeDeviceUnplug(TJvHidDevice*) { calls.push_back("DeviceUnplug"); }
    void ProbeClick(TObject*) {}

    std::vector<std::string> calls;
    std::vector<TJvHidDeviceController*> senders;

  protected:
    // The controller gets the first look at every message the window receives. Only the messages
    // it does not handle go on to the form's own dispatch, and this is the path its notifications
    // take.
    void Dispatch(TMessage& message) override {
        if (HidCtl() && HidCtl()->HandleMessage(message)) return;
        TForm::Dispatch(message);
    }
};

// A fake unit that sets only the descriptor and leaves every other field of the spec at its
// default.
TFakeHidSpec Unit() {
    TFakeHidSpec s;
    s.Descriptor = kRv350Descriptor;
    return s;
}

class HidCtlComponent : public ::testing::Test {
  protected:
    TTestHidLibrary library;
    // Queued events are processed in slices of at most 5 ms, and the predicate is checked after
    // each slice. The deadline is checked only after that, so a condition that becomes true during
    // the last slice still counts. The result is false once ms milliseconds, 5000 by default, have
    // passed.
    static bool Pump(const std::function<bool()>& pred, int ms = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static int CountOf(const std::vector<std::string>& calls, const std::string& name) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }

    TFakeHidTree tree;
};

}  // namespace

// A unit is in the fake tree before the window exists. Even so, nothing is called and Count stays
// 0 until the event loop runs.
TEST_F(HidCtlComponent, BindsEveryEventAndListsOnlyOnTheFirstLoopTurn) {
    tree.Add(0, Unit());
    TfmProbe form;
    form.ReadDescriptionText(kFullBinding, "Fprobe.form");
    auto* hid = form.HidCtl();
    ASSERT_NE(hid, nullptr);
    EXPECT_EQ(hid->ClassName(), "TJvHidDeviceController");
    EXPECT_FALSE(hid->IsLoading());
    // Binding the change handler while loading ran no pass of its own.
    EXPECT_TRUE(form.calls.empty());
    EXPECT_EQ(hid->Count(), 0);

    // The first turns of the loop must bring exactly one DeviceChange. Arrival must come once, and
    // Count must rise to 1.
    ASSERT_TRUE(Pump([&] { return CountOf(form.calls, "DeviceChange") == 1; }));
    EXPECT_EQ(hid->Count(), 1);
    EXPECT_EQ(CountOf(form.calls, "Arrival"), 1);
    EXPECT_GE(CountOf(form.calls, "Enumerate"), 1);
    ASSERT_EQ(form.senders.size(), 1u);
    EXPECT_EQ(form.senders[0], static_cast<TJvHidDeviceController*>(hid));

    // The data, data-error and unplug handlers are the window's.
    ASSERT_TRUE(hid->OnDeviceData());
    ASSERT_TRUE(hid->OnDeviceDataError());
    ASSERT_TRUE(hid->OnDeviceUnplug());
    // The handlers are called directly with a null device and empty data. This checks only that
    // each one is bound to the window's method.
    hid->OnDeviceData()(nullptr, 0, nullptr, 0);
    hid->OnDeviceDataError()(nullptr, 5);
    hid->OnDeviceUnplug()(nullptr);
    EXPECT_EQ(CountOf(form.calls, "DeviceData"), 1);
    EXPECT_EQ(CountOf(form.calls, "DeviceDataError"), 1);
    EXPECT_EQ(CountOf(form.calls, "DeviceUnplug"), 1);

    // Once the fake tree drops the unit, the controller must report Removal once and list no
    // devices.
    tree.Remove(0);
    ASSERT_TRUE(Pump([&] { return CountOf(form.calls, "Removal") == 1; }));
    ASSERT_TRUE(Pump([&] { return hid->Count() == 0; }));
}

// A controller whose description has no event lines must leave these three events unset.
TEST_F(HidCtlComponent, UnboundEventsStayEmpty) {
    TfmProbe form;
    form.ReadDescriptionText(
        "object fmProbe: TForm\n  object HidCtl: TJvHidDeviceController\n  end\nend\n",
        "Fprobe.form");
    auto* hid = form.HidCtl();
    ASSERT_NE(hid, nullptr);
    EXPECT_FALSE(hid->OnDeviceData());
    EXPECT_FALSE(hid->OnDeviceDataError());
    EXPECT_FALSE(hid->OnDeviceUnplug());
}

// OnEnumerate expects a handler taking a device and an int and returning bool. ProbeClick takes a
// TObject*, so reading the description must throw.
TEST_F(HidCtlComponent, AHandlerOfAnotherShapeIsRefused) {
    TfmProbe form;
    EXPECT_ANY_THROW(
        form.ReadDescriptionText("object fmProbe: TForm\n  object HidCtl: TJvHidDeviceController\n"
                                 "    OnEnumerate = ProbeClick\n  end\nend\n",
                                 "Fprobe.form"));
}
