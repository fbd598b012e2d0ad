// The download dialog's logic with a plain view: the opening texts, the
// checks of OK in their order, and what the dialog shows for each way a
// download against the virtual meter ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/tests/environment.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "link/identification.h"
#include "link/tests/temp_port_folder.h"
#include "live/headless_window.h"
#include "memory/memory_dialog.h"
#include "sim/pty_meter.h"
#include "window/headless_controls.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace mc = memory_control;

namespace {

// The virtual meter serves on this port number, and ProbePort and ComOpen open the same number, so
// the dialog's download reaches that meter.
constexpr int kPort = 201;

// The dialog's controls and the rest of its window.
class PlainView : public HeadlessControls, public MemoryDialogWindow {
 public:
  // Keeps the last range and position per control id so a test can read back progress limits; for
  // example, ranges[mc::kProgress] ends at 3 after three memories are downloaded.
  void SetRange(int id, int maximum) override { ranges[id] = maximum; }
  void SetPosition(int id, int position) override { positions[id] = position; }
  // Records the title and starting folder the dialog asked with and returns whatever the test put
  // in `chosen`; an empty optional acts as a dismissed chooser.
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override {
    chooserTitle = title;
    chooserStart = start;
    return chosen;
  }
  // Turns the dialog's close into the `ended` flag, so -1 keeps meaning the dialog is still open.
  void End(bool accepted) override { ended = accepted ? 1 : 0; }

  // Texts are held as UTF-16; converting lets the tests compare against plain UTF-8 literals.
  std::string Utf8(int id) const { return Utf16ToUtf8(Text(id)); }
  // True only when all four inputs are enabled: Browse, the file name box, OK and Cancel.
  bool InputsEnabled() const {
    return enabled.at(mc::kBrowse) && enabled.at(mc::kFileName) && enabled.at(mc::kOk) && enabled.at(mc::kCancel);
  }

  std::map<int, int> ranges, positions;
  int ended = -1;  // -1 open, 1 OK, 0 Cancel
  // This is the answer the next ChooseFolder returns; while empty, the chooser behaves as if it
  // was cancelled.
  std::optional<std::u16string> chosen;
  std::u16string chooserTitle, chooserStart;
};

// One message box as the window was asked to show it, with its text converted to UTF-8 for
// comparison.
struct Box {
  std::string text;
  MessageIcon icon;
};

class MemoryDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Fixing the C locale keeps number and time formatting the same on any host.
    SetEnvironment("LC_ALL", "C");
    SetCatalogueLanguage(Language::english);
    // The destination folder is made inside the temporary port folder and stored as the last-used
    // folder, with file name "meter", so the dialog opens on folder_/meter.csv.
    folder_ = ports_.Path() / "csv";
    fs::create_directory(folder_);
    settings_.memFolder = folder_.u16string();
    settings_.memFileName = u"meter";
    // Messages the download posts are routed back into the dialog, as a real message loop would
    // do; boxes are recorded instead of shown and answered with window_.answer.
    window_.onMessage = [this](int n, std::intptr_t parameter) { dialog_.OnMessage(n, parameter); };
    window_.onBox = [this](std::u16string_view text, MessageIcon icon) {
      boxes_.push_back({Utf16ToUtf8(std::u16string(text)), icon});
    };
  }
  void TearDown() override {
    // Waits up to 10 seconds for any download still running, so the port is not closed under it.
    window_.PumpUntil([&] { return !dialog_.Download().Running(); }, 10s);
    ComClose();
    UnsetEnvironment("LC_ALL");
  }

  // A meter identified and connected, as when the Option menu is used.
  void Connect(const std::string& firmware, const std::function<void(VirtualMeter&)>& memory = {}) {
    // The meter gets this model, serial and firmware; `memory`, when given, fills its memories
    // before the port is probed.
    meter_ = std::make_unique<PtyMeter>(VirtualMeter({"RV7361", "23120815", firmware}), kPort);
    if (memory) meter_->WithMeter(memory);
    // ProbePort returning 0 means the meter was identified; the speed it found is set before the
    // port is opened, as the Option menu would do.
    ASSERT_EQ(ProbePort(kPort), 0);
    ComSetLine(CurrentIdentity().currentSpeed);
    ASSERT_TRUE(ComOpen(kPort));
  }
  static void StoreThree(VirtualMeter& m) {
    // Fills memories 2, 5 and 7, so a complete download counts "3 / 3".
    for (int number : {2, 5, 7}) ASSERT_TRUE(m.StoreReading(number));
  }
  void Open() {
    // Clearing the boxes here means the boxes counted afterwards come only from the action under
    // test.
    dialog_.OnInitDialog();
    boxes_.clear();
  }
  bool Ended() {
    // Pumps messages until the dialog has closed and its download thread has stopped; it returns
    // false after 30 seconds.
    return window_.PumpUntil([&] { return view_.ended != -1 && !dialog_.Download().Running(); }, 30s);
  }
  long MemoryCommands() const {
    long count = 0;
    // Counts only :MEM: commands, so the identification traffic from Connect is left out.
    for (const HeardCommand& heard : meter_->Heard()) count += heard.command.starts_with(":MEM:") ? 1 : 0;
    return count;
  }

  TempPortFolder ports_;
  fs::path folder_;
  std::unique_ptr<PtyMeter> meter_;
  Settings settings_;
  PlainView view_;
  HeadlessWindow window_;
  std::vector<Box> boxes_;
  // Members are built in declaration order, so the dialog is declared last and the view, window
  // and settings it refers to already exist; view_ serves as both controls and window.
  MemoryDownloadDialog dialog_{{view_, view_, window_, window_, settings_, Language::english}};
};

TEST_F(MemoryDialogTest, OpensWithTheTableTextsAndTheLastDestination) {
  Open();
  EXPECT_EQ(view_.Utf8(mc::kCaption), "Read Memory Data form DMM");
  EXPECT_EQ(view_.Utf8(mc::kGroup), "Save setting");
  // These labels end in a full-width colon, as the table texts have it.
  EXPECT_EQ(view_.Utf8(mc::kFolderLabel), "Folder name：");
  EXPECT_EQ(view_.Utf8(mc::kFileNameLabel), "File name：");
  EXPECT_EQ(view_.Utf8(mc::kBrowse), "Browse");
  EXPECT_EQ(view_.Utf8(mc::kOk), "OK");
  EXPECT_EQ(view_.Utf8(mc::kCancel), "Cancel");
  EXPECT_EQ(view_.Text(mc::kFolder), settings_.memFolder);
  EXPECT_EQ(view_.Utf8(mc::kFileName), "meter");
  // The status, count and timing fields start empty and are filled only as a download reports.
  for (const int id : {mc::kStatus, mc::kCount, mc::kRemainLabel, mc::kRemain, mc::kElapsedLabel, mc::kElapsed}) {
    EXPECT_EQ(view_.Utf8(id), "") << id;
  }
  EXPECT_TRUE(view_.InputsEnabled());

  // A second dialog on the same view shows that the language passed in, not the catalogue's
  // English setting, chooses the texts.
  MemoryDownloadDialog japanese({view_, view_, window_, window_, settings_, Language::japanese});
  japanese.OnInitDialog();
  EXPECT_EQ(view_.Utf8(mc::kCaption), "メモリデータ読み込み");
  EXPECT_EQ(view_.Utf8(mc::kCancel), "キャンセル");
}

TEST_F(MemoryDialogTest, BrowseReplacesTheFolderOnlyWhenOneIsChosen) {
  Open();
  view_.chosen = u"/chosen/folder";
  dialog_.OnBrowse();
  EXPECT_EQ(Utf16ToUtf8(view_.chooserTitle), "Select destination folder");
  EXPECT_EQ(view_.chooserStart, settings_.memFolder);
  EXPECT_EQ(view_.Utf8(mc::kFolder), "/chosen/folder");
  // With the chooser dismissed, the folder box keeps the earlier choice.
  view_.chosen.reset();
  dialog_.OnBrowse();
  EXPECT_EQ(view_.Utf8(mc::kFolder), "/chosen/folder");
  // Browsing changes only the box; the setting is written only when OK succeeds.
  EXPECT_EQ(settings_.memFolder, folder_.u16string()) << "only OK stores it";
}

TEST_F(MemoryDialogTest, OkChecksTheDestinationInOrder) {
  Connect("1.04", StoreThree);
  // Because this file exists, the name "existing" leads to the overwrite question.
  std::ofstream(folder_ / "existing.csv") << "kept\n";
  const std::string forbidden =
      "The following character(s) cannot be used in filename.  \n\n        \\ / : , ; * ? \" < > |";
  struct Case {
    std::u16string folder, name;
    MessageAnswer answer;
    const char* box;  // the first box shown
    int focus;
  };
  const std::u16string folder = folder_.u16string();
  // The folder is checked before the file name, so the fourth case reports the missing folder even
  // though its name holds a forbidden character.
  const Case cases[] = {
      {u"", u"", MessageAnswer::yes, "Designate a destination folder for saving.  ", 0},
      {folder, u"", MessageAnswer::yes, "Enter a filename for saving.  ", mc::kFileName},
      {folder, u"a;b", MessageAnswer::yes, forbidden.c_str(), mc::kFileName},
      {u"", u"a;b", MessageAnswer::yes, "Designate a destination folder for saving.  ", 0},
      {folder, u"existing", MessageAnswer::no, "A file with the designated filename already exists.  \n\nOverwrite?",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Open();
    // Focus is reset so that a case that moves no focus reads back 0.
    view_.focus = 0;
    view_.SetText(mc::kFolder, c.folder);
    view_.SetText(mc::kFileName, c.name);
    // Only the overwrite question reads the answer; "no" declines it and leaves the dialog open,
    // with a warning icon instead of an error icon.
    window_.answer = c.answer;
    dialog_.OnOk();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.box);
    EXPECT_EQ(boxes_[0].icon, c.answer == MessageAnswer::no ? MessageIcon::warning : MessageIcon::error);
    EXPECT_EQ(view_.focus, c.focus);
    EXPECT_FALSE(dialog_.Busy());
    EXPECT_EQ(view_.ended, -1);
    EXPECT_EQ(settings_.memFileName, u"meter") << "a refused destination is not kept";
  }
  // Each of the eleven characters listed in the forbidden-name box is refused on its own after a
  // plain letter.
  for (const char16_t c : std::u16string(u"\\/:,;*?\"<>|")) {
    EXPECT_TRUE(HasForbiddenCharacter(std::u16string(u"a") + c));
  }
  EXPECT_FALSE(HasForbiddenCharacter(u"memory 2026-01.05 (a)"));
  // None of the refused destinations reached the meter.
  EXPECT_EQ(MemoryCommands(), 0);

  // Overwriting is agreed to: the download runs.
  Open();
  // The folder stays as opened, the test folder, so only the name differs from the default.
  view_.SetText(mc::kFileName, u"existing");
  window_.answer = MessageAnswer::yes;
  dialog_.OnOk();
  // Agreeing stores the name at once, before the download has finished.
  EXPECT_EQ(settings_.memFileName, u"existing");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(view_.ended, 1);
  EXPECT_EQ(boxes_.back().text, "Completed reading data from DMM.");
}

TEST_F(MemoryDialogTest, ADownloadToCompletion) {
  Connect("1.04", StoreThree);
  Open();
  // This is the default destination, folder_/meter.csv; no file exists there yet, so no question
  // is asked.
  dialog_.OnOk();
  EXPECT_TRUE(dialog_.Busy());
  // All four inputs stay disabled while the download runs.
  for (const int id : {mc::kBrowse, mc::kFileName, mc::kOk, mc::kCancel}) EXPECT_FALSE(view_.enabled[id]) << id;
  EXPECT_FALSE(dialog_.OnCancel()) << "a running download cannot be interrupted";
  ASSERT_TRUE(Ended());

  EXPECT_EQ(view_.ended, 1);
  // The progress range equals the three stored memories; the ring bar's range of 10 matches the 0
  // to 10 fill reports.
  EXPECT_EQ(view_.ranges[mc::kProgress], 3);
  EXPECT_EQ(view_.positions[mc::kProgress], 3);
  EXPECT_EQ(view_.ranges[mc::kRingBar], 10);
  EXPECT_EQ(view_.Utf8(mc::kCount), "3 / 3");
  EXPECT_EQ(view_.Utf8(mc::kStatus), "Completed reading data from DMM.");
  EXPECT_EQ(view_.Utf8(mc::kRemainLabel), "Remain：");
  EXPECT_EQ(view_.Utf8(mc::kElapsedLabel), "Elapsed：");
  EXPECT_EQ(view_.Utf8(mc::kRemain), "0 sec");
  // The elapsed time varies from run to run, so only its unit is checked.
  EXPECT_TRUE(view_.Utf8(mc::kElapsed).ends_with(" sec")) << view_.Utf8(mc::kElapsed);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].icon, MessageIcon::information);
  EXPECT_TRUE(view_.InputsEnabled());
  EXPECT_EQ(settings_.memFolder, folder_.u16string());

  std::ifstream in(folder_ / "meter.csv", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The file uses CR LF line ends, and its header names the model, firmware and serial number.
  EXPECT_NE(text.find("\r\nModel:,VORNEK,RV7361,Ver 1.04\r\nS/N:,23120815\r\n"), std::string::npos) << text;
  // Each data line starts with the memory number and then the function.
  EXPECT_NE(text.find("\r\n2,DCV,"), std::string::npos);
  EXPECT_NE(text.find("\r\n7,DCV,"), std::string::npos);
}

TEST_F(MemoryDialogTest, EveryOtherEndShowsItsMessage) {
  struct Case {
    const char* what;
    std::string firmware;
    std::function<void(VirtualMeter&)> memory;
    FaultRule fault;
    std::u16string folder;  // empty: the test's folder
    const char* box;
    MessageIcon icon;
    bool closes;
  };
  // The first two cases let the download run to its end and close the dialog; the file error and
  // the old firmware, below the 0.83 limit the box names, return to the inputs instead.
  const Case cases[] = {
      {"a fetch fails",
       "1.04",
       StoreThree,
       {LineFault::CutShort, command::MemoryData(5)},
       u"",
       "Reading data Error. \n\nCan not read all data.",
       MessageIcon::error,
       true},
      {"nothing stored", "1.04", {}, {}, u"", "Data has not been saved.", MessageIcon::information, true},
      {"the file cannot be created",
       "1.04",
       StoreThree,
       {},
       u"/nonexistent folder",
       "Can not open meter.csv.",
       MessageIcon::error,
       false},
      {"firmware too old",
       "0.82",
       StoreThree,
       {},
       u"",
       "Version of the DMM firmware is not compatible.\n\nThis program is valid for more than or equal to Ver 0.83.\n"
       "Please execute application after the upgrade.",
       MessageIcon::information,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have written meter.csv, and removing it keeps the overwrite question
    // from adding a box.
    fs::remove(folder_ / "meter.csv");  // no overwrite question
    Connect(c.firmware, c.memory);
    meter_->SetFault(c.fault);
    Open();
    // Reset because an earlier case ended the dialog through OK or Cancel.
    view_.ended = -1;
    if (!c.folder.empty()) view_.SetText(mc::kFolder, c.folder);
    dialog_.OnOk();
    if (c.closes) {
      ASSERT_TRUE(Ended());
      EXPECT_EQ(view_.ended, 1);
    } else {
      // The dialog stays open here, so Ended() would never be true; the test waits for it to be
      // idle instead.
      ASSERT_TRUE(window_.PumpUntil([&] { return !dialog_.Busy() && !dialog_.Download().Running(); }, 30s));
      EXPECT_EQ(view_.ended, -1) << "back to the boxes";
    }
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.box);
    EXPECT_EQ(boxes_[0].icon, c.icon);
    EXPECT_TRUE(view_.InputsEnabled());
    if (!c.closes) {
      // With nothing running, Cancel is accepted and ends the dialog with 0.
      EXPECT_TRUE(dialog_.OnCancel());
      EXPECT_EQ(view_.ended, 0);
    }
    // The port is closed and the meter dropped so the next case's Connect can serve and probe the
    // port again.
    ComClose();
    meter_.reset();
  }
}

TEST_F(MemoryDialogTest, CancelPutsTheBoxesBack) {
  Open();
  view_.SetText(mc::kFileName, u"typed");
  view_.SetText(mc::kFolder, u"/elsewhere");
  // Cancel puts the stored folder and name back, so the typed values are discarded.
  EXPECT_TRUE(dialog_.OnCancel());
  EXPECT_EQ(view_.ended, 0);
  EXPECT_EQ(view_.Utf8(mc::kFileName), "meter");
  EXPECT_EQ(view_.Text(mc::kFolder), settings_.memFolder);
}

}  // namespace
