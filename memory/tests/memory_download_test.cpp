// The download's reader and writer against the virtual meter on a
// pseudo-terminal: which memories are asked for, what reaches the file,
// the reports to the dialog and every way a download can end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "base/models.h"
#include "base/tests/environment.h"
#include "catalogue/catalogue.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "link/tests/temp_port_folder.h"
#include "live/headless_window.h"
#include "memory/memory_download.h"
#include "memory/tests/record_bytes.h"
#include "persistence/tests/scratch_folder.h"
#include "sim/pty_meter.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The virtual meter serves on this port number, and ComOpen opens the same number.
constexpr int kPort = 201;
// This is the number of lines before the first data line of a written file; DataLines skips them.
constexpr std::size_t kHeaderLines = 8;

// Splits at every occurrence, so a trailing separator yields a final empty part; for example,
// "a\r\nb\r\n" gives {"a", "b", ""}.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find(separator, at)) != std::string::npos; at = end + separator.size()) {
    parts.push_back(text.substr(at, end - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

// Reads the file as raw bytes so CR LF survives.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MemoryDownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    SetEnvironment("LC_ALL", "C");
    SetCatalogueLanguage(Language::english);
    folder_ = ports_.Path() / "csv";
    fs::create_directory(folder_);
  }
  void TearDown() override {
    ComClose();
    UnsetEnvironment("LC_ALL");
  }

  void Serve(const std::string& firmware) {
    meter_ = std::make_unique<PtyMeter>(VirtualMeter({"RV7362", "23120815", firmware}), kPort);
    // The speed is set directly with no probe, because Download hands the download the meter's
    // identity itself.
    ComSetLine(19200);
    ASSERT_TRUE(ComOpen(kPort));
  }
  void Store(int number, const std::function<void(VirtualMeter&)>& state = {}) {
    // `state` runs before StoreReading, so the memory keeps a reading taken in that state.
    meter_->WithMeter([&](VirtualMeter& m) {
      if (state) state(m);
      ASSERT_TRUE(m.StoreReading(number));
    });
  }

  // What the download folder holds.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    // Lists the folder so tests can show that no temporary file is left beside the result.
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }
  // Runs one download to its end, as the dialog's message loop would.
  MemoryOutcome Download(const fs::path& file, const std::string& firmware = "1.04") {
    // Each call builds a fresh download but shares window_, so Received() gathers the reports of
    // every download in the test.
    MemoryDownload download(window_);
    MemoryDownloadSetup setup;
    setup.file = file;
    setup.meter = {kRv7362, "23120815", firmware};
    setup.date = CalendarTime{2026, 1, 5, 9, 0, 0};
    EXPECT_EQ(download.Start(setup), MemoryDownload::StartResult::started);
    EXPECT_TRUE(window_.PumpUntil([&] { return !download.Running(); }, 60s));
    // The counts are copied out because the download object is destroyed on return.
    total_ = download.Total();
    fetched_ = download.Fetched();
    return download.Outcome();
  }

  // The data lines of a file (after the header), without CR LF.
  static std::vector<std::string> DataLines(const fs::path& file) {
    const std::string text = Contents(file);
    // Every line ends in CR LF, so the last part of the split is empty and is dropped.
    EXPECT_TRUE(text.ends_with("\r\n"));
    std::vector<std::string> lines = Split(text, "\r\n");
    lines.pop_back();
    EXPECT_GE(lines.size(), kHeaderLines);
    // If the file is too short, the expectation above fails and an empty list is returned rather
    // than an iterator past the end.
    if (lines.size() < kHeaderLines) return {};
    return {lines.begin() + kHeaderLines, lines.end()};
  }
  std::vector<std::string> MemoryCommands() const {
    std::vector<std::string> commands;
    for (const HeardCommand& heard : meter_->Heard()) {
      if (heard.command.starts_with(":MEM:")) commands.push_back(heard.command);
    }
    return commands;
  }
  std::vector<int> Reports(int message) const {
    std::vector<int> parameters;
    for (const auto& [n, parameter] : window_.Received()) {
      if (n == message) parameters.push_back(static_cast<int>(parameter));
    }
    return parameters;
  }
  // Progress and ring fill repeat once per record, so they are left out; only the start and end
  // messages remain, in order.
  std::vector<int> ReportOrder() const {
    std::vector<int> order;
    for (const auto& [n, parameter] : window_.Received()) {
      if (n != memory_message::kProgress && n != memory_message::kRingFill) order.push_back(n);
    }
    return order;
  }

  TempPortFolder ports_;
  fs::path folder_;
  std::unique_ptr<PtyMeter> meter_;
  HeadlessWindow window_;
  int total_ = 0;
  int fetched_ = 0;
};

TEST_F(MemoryDownloadTest, OnlyPresentMemoriesAreFetched) {
  Serve("1.04");
  Store(9);
  const fs::path file = folder_ / "nine.csv";
  EXPECT_EQ(Download(file), MemoryOutcome::complete);
  // With firmware 1.04 the presence map is asked first, and only memory 9 is fetched.
  EXPECT_EQ(MemoryCommands(), (std::vector<std::string>{":MEM:CHECK?", ":MEM:DATA? 9"}));
  const std::vector<std::string> lines = DataLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("9,DCV,")) << lines[0];
  // kStart carries the total to fetch, kProgress the count fetched so far, and kReaderEnd is 1 on
  // success.
  EXPECT_EQ(Reports(memory_message::kStart), std::vector<int>{1});
  EXPECT_EQ(Reports(memory_message::kProgress), std::vector<int>{1});
  EXPECT_EQ(Reports(memory_message::kReaderEnd), std::vector<int>{1});
  EXPECT_EQ(ReportOrder(),
            (std::vector<int>{memory_message::kStart, memory_message::kReaderEnd, memory_message::kWriterEnd}));
  const std::vector<int> fills = Reports(memory_message::kRingFill);
  EXPECT_TRUE(std::all_of(fills.begin(), fills.end(), [](int fill) { return fill >= 0 && fill <= 10; }));
  EXPECT_EQ(Names(), std::set<std::string>{"nine.csv"}) << "no temporary file is left";
}

TEST_F(MemoryDownloadTest, ARecordWithoutItsReadingBitGivesNoLine) {
  Serve("1.04");
  // Memory 3 holds a record with flags 0: it is fetched, so fetched_ is 2, but it writes no line.
  meter_->WithMeter([](VirtualMeter& m) { m.StoreMemory(3, RecordBytes({.main = 5, .flags = 0})); });
  Store(4);
  const fs::path file = folder_ / "bit0.csv";
  EXPECT_EQ(Download(file), MemoryOutcome::complete);
  EXPECT_EQ(fetched_, 2) << "fetched all the same";
  const std::vector<std::string> lines = DataLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("4,")) << lines[0];
}

TEST_F(MemoryDownloadTest, FirmwareDecidesWhetherThePresenceMapIsAsked) {
  // Firmware 1.03 gets no presence map, so every number from 1 to 400 is requested and kStart
  // reports 400.
  Serve("1.03");
  Store(2);
  Store(399);
  const fs::path file = folder_ / "old.csv";
  EXPECT_EQ(Download(file, "1.03"), MemoryOutcome::complete);
  const std::vector<std::string> commands = MemoryCommands();
  ASSERT_EQ(commands.size(), 400u) << "every number, no presence map";
  for (int number = 1; number <= 400; ++number) EXPECT_EQ(commands[number - 1], command::MemoryData(number));
  EXPECT_EQ(Reports(memory_message::kStart), std::vector<int>{400});
  const std::vector<std::string> lines = DataLines(file);
  ASSERT_EQ(lines.size(), 2u) << "the empty memories hold no reading";
  EXPECT_TRUE(lines[0].starts_with("2,"));
  EXPECT_TRUE(lines[1].starts_with("399,"));

  MemoryDownload download(window_);
  MemoryDownloadSetup refused;
  refused.file = folder_ / "refused.csv";
  // A version below the limit and versions that do not read as a version are all refused by Start
  // itself.
  for (const char* version : {"0.82", "x.yz", ""}) {
    refused.meter = {kRv7362, "1", version};
    EXPECT_EQ(download.Start(refused), MemoryDownload::StartResult::firmwareRefused) << version;
  }
  // A refused Start leaves nothing running and creates no file.
  EXPECT_FALSE(download.Running());
  EXPECT_FALSE(fs::exists(refused.file));
}

TEST_F(MemoryDownloadTest, AFetchFailingMidwayKeepsWhatWasFetched) {
  Serve("1.04");
  for (int number = 1; number <= 6; ++number) Store(number);
  // The reply for memory 4 is cut short, so memories 1 to 3 are fetched while the total stays 6.
  meter_->SetFault({LineFault::CutShort, command::MemoryData(4)});
  const fs::path file = folder_ / "cut.csv";
  // Unlike a failure before any fetch, this older content is replaced by the three lines that were
  // fetched.
  std::ofstream(file) << "older contents\n";
  EXPECT_EQ(Download(file), MemoryOutcome::readError);
  EXPECT_EQ(total_, 6);
  EXPECT_EQ(fetched_, 3);
  EXPECT_EQ(Reports(memory_message::kReaderEnd), std::vector<int>{0});
  const std::vector<std::string> lines = DataLines(file);
  ASSERT_EQ(lines.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].starts_with(std::to_string(i + 1) + ",")) << lines[i];
  EXPECT_FALSE(ComIsOpen()) << "the transport gave up on the port";
}

// A reply whose bytes make no record of the meter's is a failed read: the
// memories before it are kept, none after it is claimed, nothing is made up.
TEST_F(MemoryDownloadTest, ARecordThatDoesNotDecodeIsAReadError) {
  // A record of one repeated byte value.
  MemoryBytes noise;
  noise.fill(0xA5);
  const struct {
    const char* name;
    MemoryBytes record;
  } cases[] = {
      {"noise", noise},
      {"a function the meter has not", RecordBytes({.function = 20})},
      {"a range the function has not", RecordBytes({.function = 4, .range = 9})},
      {"a status word the meter never writes", RecordBytes({.mainStatus = 7})},
      {"a hold mode the meter never writes", RecordBytes({.hold = 3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("1.04");
    for (int number = 1; number <= 8; ++number) Store(number);
    // Memory 5 is overwritten so that memories 1 to 4 decode and 5 fails, which gives four lines.
    meter_->WithMeter([&](VirtualMeter& m) { m.StoreMemory(5, c.record); });
    const fs::path file = folder_ / "noise.csv";
    EXPECT_EQ(Download(file), MemoryOutcome::readError);
    // window_ lives for the whole test, so back() picks this case's report from among the earlier
    // cases' reports.
    EXPECT_EQ(Reports(memory_message::kReaderEnd).back(), 0);
    const std::vector<std::string> lines = DataLines(file);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[i].starts_with(std::to_string(i + 1) + ",")) << lines[i];
    // The port is closed and the meter dropped so the next case's Serve can open the port again.
    ComClose();
    meter_.reset();
  }
}

// A reply sent twice leaves its copy behind; the next memory is still its own.
TEST_F(MemoryDownloadTest, ARecordSentTwiceDoesNotShiftTheNext) {
  Serve("1.04");
  for (int number = 1; number <= 4; ++number) Store(number);
  meter_->WithMeter([](VirtualMeter& m) { m.StoreMemory(3, RecordBytes({.main = 12345})); });
  meter_->SetFault({LineFault::AnswerTwice, command::MemoryData(2), {}, 1});
  const fs::path file = folder_ / "twice.csv";
  EXPECT_EQ(Download(file), MemoryOutcome::complete);
  const std::vector<std::string> lines = DataLines(file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[2].starts_with("3,DCV,12.345,mV,")) << lines[2];
}

TEST_F(MemoryDownloadTest, FailuresBeforeAnythingWasFetchedLeaveTheOldFile) {
  struct Case {
    const char* what;
    LineFault fault;
    std::string command;
    MemoryOutcome outcome;
  };
  // In both cases nothing has been fetched, so the old file must stay byte for byte and no
  // temporary file may remain.
  const Case cases[] = {
      {"the presence map does not come", LineFault::NoAnswer, command::kMemoryCheck, MemoryOutcome::readError},
      {"the first fetch fails", LineFault::CutShort, command::MemoryData(1), MemoryOutcome::readError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Serve("1.04");
    Store(1);
    meter_->SetFault({c.fault, c.command});
    const fs::path file = folder_ / "kept.csv";
    std::ofstream(file) << "older contents\n";
    EXPECT_EQ(Download(file), c.outcome);
    EXPECT_EQ(Contents(file), "older contents\n");
    EXPECT_EQ(Names(), std::set<std::string>{"kept.csv"}) << "no temporary file is left";
    meter_.reset();
  }
}

TEST_F(MemoryDownloadTest, AnEmptyMemoryWritesNoFile) {
  Serve("1.04");
  const fs::path file = folder_ / "empty.csv";
  // With nothing stored, the only report is kNothingSaved, no file appears, and only the presence
  // map was asked.
  EXPECT_EQ(Download(file), MemoryOutcome::nothingStored);
  EXPECT_EQ(ReportOrder(), std::vector<int>{memory_message::kNothingSaved});
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(MemoryCommands(), std::vector<std::string>{":MEM:CHECK?"});
}

TEST_F(MemoryDownloadTest, AFileThatCannotBeCreatedStopsBeforeTheFirstFetch) {
  Serve("1.04");
  Store(1);
  // A missing parent folder is found after the presence map but before any memory is fetched.
  EXPECT_EQ(Download(folder_ / "no such folder" / "x.csv"), MemoryOutcome::fileError);
  EXPECT_EQ(ReportOrder(), std::vector<int>{memory_message::kFileError});
  EXPECT_EQ(MemoryCommands(), std::vector<std::string>{":MEM:CHECK?"});
}

TEST_F(MemoryDownloadTest, AFolderInTheFilesPlaceIsRefusedBeforeTheFirstFetch) {
  Serve("1.04");
  Store(1);
  const fs::path occupied = folder_ / "taken.csv";  // a folder by that name
  fs::create_directory(occupied);
  // The folder of that name is refused and left as it was.
  EXPECT_EQ(Download(occupied), MemoryOutcome::fileError);
  EXPECT_EQ(MemoryCommands(), std::vector<std::string>{":MEM:CHECK?"});
  EXPECT_TRUE(fs::is_directory(occupied));
  EXPECT_EQ(Names(), std::set<std::string>{"taken.csv"}) << "no temporary file is left";
}

TEST_F(MemoryDownloadTest, AFullDiskIsAWriteErrorAndLeavesWhatWasThere) {
  const fs::path mountPoint = folder_ / "disk";
  // A 16 KiB file system, skipped where it cannot be mounted.
  const SmallDisk disk(mountPoint, std::size_t{16} * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs the privilege";
  Serve("1.03");  // every one of the 400 memories: more lines than the disk holds
  for (int number = 1; number <= 400; ++number) Store(number);
  const fs::path file = mountPoint / "full.csv";
  std::ofstream(file) << "older contents\n";
  // The old file is written first and the disk filled afterwards, so the download's writes fail
  // while the old content must survive.
  disk.Fill();
  MemoryDownload download(window_);
  MemoryDownloadSetup setup;
  setup.file = file;
  setup.meter = {kRv7362, "1", "1.03"};
  ASSERT_EQ(download.Start(setup), MemoryDownload::StartResult::started);
  ASSERT_TRUE(window_.PumpUntil([&] { return !download.Running(); }, 60s));
  EXPECT_EQ(download.Outcome(), MemoryOutcome::writeError);
  // The error text names the file by its own name rather than by any temporary name.
  EXPECT_NE(download.WriteErrorText(Language::english).find(u"full.csv"), std::u16string::npos)
      << "named by its own name";
  EXPECT_EQ(Contents(file), "older contents\n");
}

// What the virtual meter stores from its readings reads back as the
// function, modes and settings it was in.
TEST_F(MemoryDownloadTest, RecordsOfTheVirtualMetersReadings) {
  Serve("1.04");
  // Sets the function and range with the configure command; the meter accepts with "OK\r\n".
  auto configure = [](VirtualMeter& m, const char* function, const char* range) {
    ASSERT_EQ(m.Answer(command::Configure(function, range)).bytes, "OK\r\n") << function;
  };
  struct Case {
    std::function<void(VirtualMeter&)> state;
    std::vector<std::pair<std::size_t, std::string>> fields;  // index, text
    double value;                                             // the main value, when `tolerance` is not 0
    double tolerance;
  };
  const Case cases[] = {
      {[&](VirtualMeter& m) {
         configure(m, "DCV", "6");
         m.SetInput(0.5);
       },
       {{1, "DCV"}, {3, "V"}, {13, ""}},
       3.0,
       0.01},
      {[&](VirtualMeter& m) {
         configure(m, "TEMP", "800");
         m.SetInput(0.25);
       },
       {{1, "Temp"}, {3, "Celsius"}},
       200.0,
       0.5},
      {[&](VirtualMeter& m) {
         configure(m, "TEMP", "800");
         m.SetInput(0.25);
         ASSERT_TRUE(m.SetStatus(1, '1'));  // REL at about 200 degrees
         m.SetInput(0.3);
       },
       {{1, "Temp"}, {10, "REL"}},
       40.0,
       0.5},
      {[&](VirtualMeter& m) {
         // For dBm, field 13 holds the reference impedance and the frequency fields follow the
         // main value.
         configure(m, "dBm", "600");
         m.SetInput(0.5);
       },
       {{1, "dBm"}, {3, "dBm"}, {4, ""}, {5, "Frequency"}, {7, "Hz"}, {13, "Standard Impedance 600Ohm"}},
       0,
       0},
      {[&](VirtualMeter& m) {
         configure(m, "dBm", "600");
         // An input of 1.5 in this setting reads as over range: dashes for the value and "OVER".
         m.SetInput(1.5);
       },
       {{2, "---.--"}, {4, "OVER"}},
       0,
       0},
      {[&](VirtualMeter& m) {
         configure(m, "CONT", "600");
         ASSERT_TRUE(m.SetStatus(18, '2'));
         // The open input stays set on the meter until the next case clears it; all cases share
         // one meter, so their order matters.
         m.SetOpenInput(true);
       },
       {{1, "Continuity"}, {2, "OPEN"}, {3, "Ohm"}, {4, ""}, {13, "Threshold 100Ohm"}},
       0,
       0},
      {[&](VirtualMeter& m) {
         m.SetOpenInput(false);
         configure(m, "DIODE", "4");
         ASSERT_TRUE(m.SetStatus(19, '3'));
       },
       {{1, "Diode"}, {13, "Threshold 1.5V"}},
       0,
       0},
      {[&](VirtualMeter& m) {
         configure(m, "DCV", "6");
         m.SetInput(0.25);
         ASSERT_EQ(m.Answer(command::kPeakOn).bytes, "OK\r\n");
       },
       {{1, "DCV PEAK max"}, {3, "V"}, {5, "DCV PEAK min"}, {7, "V"}},
       1.5,
       0.02},
      {[&](VirtualMeter& m) {
         // The peak mode set by the previous case is turned off first.
         ASSERT_EQ(m.Answer(command::kPeakOff).bytes, "OK\r\n");
         configure(m, "DC_4_20mA", "60m");
         ASSERT_TRUE(m.SetStatus(17, '1'));
       },
       {{1, "0-20mA"}, {3, "%"}},
       0,
       0},
      {[&](VirtualMeter& m) {
         configure(m, "SEPV", "6");
         m.SetInput(0.5);
       },
       {{1, "DCV"}, {5, "ACV"}, {7, "V"}},
       3.0,
       0.01},
      {[&](VirtualMeter& m) {
         configure(m, "ACV", "600");
         m.SetSignalFrequency(50);
         ASSERT_EQ(m.Answer(command::kFilterOn).bytes, "OK\r\n");
         ASSERT_EQ(m.Answer(command::kSlowOn).bytes, "OK\r\n");
       },
       {{1, "ACV"}, {5, "Frequency"}, {6, "50.000"}, {11, "FILTER"}, {12, "SLOW"}},
       0,
       0},
  };
  int number = 0;
  // Memories are numbered from 1 in case order, so line i belongs to case i.
  for (const Case& c : cases) Store(++number, c.state);

  const fs::path file = folder_ / "readings.csv";
  ASSERT_EQ(Download(file), MemoryOutcome::complete);
  const std::vector<std::string> lines = DataLines(file);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> fields = Split(lines[i], ",");
    ASSERT_GE(fields.size(), 13u);
    EXPECT_EQ(fields[0], std::to_string(i + 1));
    for (const auto& [index, text] : cases[i].fields) {
      // An index past the end compares as an empty text, so a missing field fails with its number
      // instead of reading out of range.
      EXPECT_EQ(index < fields.size() ? fields[index] : std::string(), text) << "field " << index;
    }
    // A tolerance of 0 marks a case whose main value is not checked.
    if (cases[i].tolerance != 0) {
      EXPECT_NEAR(std::stod(fields[2]), cases[i].value, cases[i].tolerance);
    }
  }
}

TEST(MemoryRing, PassesEveryRecordOnceInOrderBetweenTwoThreads) {
  MemoryRing ring;
  constexpr int kRecords = 2000;
  // The producer retries every millisecond while the ring is full, and the consumer waits the same
  // way while it is empty.
  std::thread producer([&] {
    for (int number = 1; number <= kRecords; ++number) {
      MemoryRing::Slot slot;
      slot.number = number;
      slot.record.fill(static_cast<std::uint8_t>(number));
      while (!ring.Put(slot)) std::this_thread::sleep_for(1ms);
    }
  });
  int expected = 1;
  int largestFill = 0;
  while (expected <= kRecords) {
    const auto taken = ring.Take();
    if (!taken) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    ASSERT_EQ(taken->first.number, expected);
    // Every byte of a record carries the number's low 8 bits, so a slot paired with another
    // record's contents would show here.
    ASSERT_EQ(taken->first.record[31], static_cast<std::uint8_t>(expected));
    // The count returned with a slot, plus one for the slot just taken, must never exceed kSlots.
    largestFill = std::max(largestFill, taken->second + 1);
    ++expected;
  }
  producer.join();
  EXPECT_LE(largestFill, MemoryRing::kSlots);
  // Once every record is taken, the ring is empty and reports a fill of 0.
  EXPECT_FALSE(ring.Take().has_value());
  EXPECT_EQ(ring.Fill(), 0);
}

}  // namespace
