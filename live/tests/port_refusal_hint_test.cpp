// The meter's port there but refused: the hint names the port and the fix,
// and automatic connection tells it once, then connects when it is free.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "link/com_list.h"
#include "link/com_port.h"
#include "link/identification.h"
#include "link/port_names.h"
#include "link/tests/temp_port_folder.h"
#include "live/connection.h"
#include "live/port_refusal_hint.h"
#include "live/tests/fake_window.h"
#include "sim/pty_meter.h"

using namespace std::chrono_literals;

namespace {

constexpr int kPort = 201;
constexpr Language kJapanese = Language::japanese;
constexpr Language kEnglish = Language::english;

TEST(PortRefusalHint, NamesThePortAndTheFixInBothLanguages) {
  struct Case {
    PortRefusal refusal;
    const char* holder;
    std::vector<const char*> named;  // besides the device and the port
  };
  const Case cases[] = {
      {PortRefusal::denied, "", {"60-rv7300s.rules", "dialout"}},
      {PortRefusal::busy, "minicom (pid 4711)", {"minicom (pid 4711)"}},
      {PortRefusal::busy, "", {"ModemManager", "rv7300s-cli"}},
  };
  for (const Case& c : cases) {
    for (const Language language : {kJapanese, kEnglish}) {
      const std::string hint = Utf16ToUtf8(PortRefusalHint({kPort, c.refusal, "/dev/ttyUSB0", c.holder}, language));
      SCOPED_TRACE(hint);
      EXPECT_NE(hint.find("/dev/ttyUSB0"), std::string::npos);
      EXPECT_NE(hint.find("COM201"), std::string::npos);
      for (const char* named : c.named) EXPECT_NE(hint.find(named), std::string::npos) << named;
      EXPECT_EQ(hint.find('%'), std::string::npos) << "a placeholder left unfilled";
    }
  }
  EXPECT_NE(PortRefusalHint({kPort, PortRefusal::denied, "/dev/ttyUSB0", ""}, kJapanese),
            PortRefusalHint({kPort, PortRefusal::denied, "/dev/ttyUSB0", ""}, kEnglish));
}

TEST(PortRefusalHint, AutomaticConnectionTellsOnceThenConnectsWhenThePortIsFree) {
  TempPortFolder folder;
  SetCatalogueLanguage(kEnglish);
  SetCurrentPort(1000);
  PtyMeter meter(VirtualMeter({"RV7361", "S-1", "1.04"}), kPort);
  EnumerateComPorts();
  // Another program holds the port as we would.
  const int other = open(VirtualPortLink(kPort).c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);

  FakeWindow window;
  HeadlessControls controls;
  MonitorSnapshot snapshot;
  ListState lists;
  SharedMeterSettings settings;
  PublishedReading published;
  // The controller gets the fake window in four roles, a callback that always returns true, and a
  // callback that runs ScanForMeter.
  ConnectionController controller({controls, window, window, window, window, snapshot, lists, settings, published,
                                   [] { return true; }, [] { return ScanForMeter(); }});
  // Timers and messages that the fake window delivers while pumping go to the controller, so its
  // rechecks actually run during PumpUntil.
  window.onTimer = [&](int id) { controller.OnTimer(id); };
  window.onMessage = [&](int n, std::intptr_t parameter) { controller.OnMessage(n, parameter); };
  // Counts the kPortRefused messages with parameter 0 that the controller has posted so far, so
  // the test can tell a single report from a repeated one.
  auto toldOfRefusal = [&] {
    const auto posted = window.Posted();
    return std::count(posted.begin(), posted.end(), std::pair<int, std::intptr_t>{app_message::kPortRefused, 0});
  };
  // The recheck meets the exclusive lock taken above, so the first wait passes only once the
  // refusal has been posted.
  controller.StartRecheck();
  ASSERT_TRUE(window.PumpUntil([&] { return toldOfRefusal() > 0; }, 5s));
  window.PumpUntil([] { return false; }, 1s);  // ten more scans meet the same refusal
  // The refusal must still have been posted exactly once, and the meter must not be connected
  // while the lock is held.
  EXPECT_EQ(toldOfRefusal(), 1);
  EXPECT_FALSE(controller.Connected());

  // The window shows what it was posted.
  controller.OnMessage(app_message::kPortRefused, 0);
  ASSERT_EQ(window.Boxes().size(), 1u);
  const std::string box = Utf16ToUtf8(window.Boxes()[0]);
  EXPECT_NE(box.find(meter.DevicePath()), std::string::npos) << box;
  // The lock is held by this test process, so the box must name the test's own pid as the holder.
  EXPECT_NE(box.find("(pid " + std::to_string(getpid()) + ") is using it"), std::string::npos) << box;

  // Closing the descriptor drops the flock, so a later recheck can open the port and must connect
  // within five seconds.
  close(other);
  ASSERT_TRUE(window.PumpUntil([&] { return controller.Connected(); }, 5s));
  controller.Exit();
  EXPECT_TRUE(window.PumpUntil([&] { return window.ended.load(); }, 5s));
  // ComClose releases the port opened by the connection after the controller has exited.
  ComClose();
}

}  // namespace
