// The settings file: its bytes, the version rules, the start-up rules and
// what a damaged file does.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "base/models.h"
#include "base/tests/environment.h"
#include "persistence/file_exception.h"
#include "persistence/settings.h"
#include "persistence/settings_folder.h"
#ifndef _WIN32
#include "scratch_folder.h"
#endif

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing file yields an empty vector, because the unopened stream gives no characters.
Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  Bytes bytes(std::istreambuf_iterator<char>(in), {});
  return bytes;
}

// Replaces the whole file with exactly these bytes, so a shorter write leaves no tail of the old
// content.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Fixture files such as settings-2.11.ini are read from this folder.
const fs::path kData = TEST_DATA_DIR;

// Builds a read result by hand, so the start-up rules can be tested without reading any file.
SettingsReadResult Outcome(bool loaded, bool versionDiffers) {
  SettingsReadResult result;
  result.settingsLoaded = loaded;
  result.settingsVersionDiffers = versionDiffers;
  return result;
}

// The values of the fixture (see data/make_settings_fixture.py).
Settings FixtureSettings() {
  // These values must agree field by field with the fixture file. One test compares written bytes
  // to it and another compares the read fields, so a drift breaks one of them.
  Settings s;
  s.windowRect = {120, 80, 820, 690};
  s.language = 0;
  s.comPort = 3;
  s.ModelIndex = kRv7362;
  s.baudRate = 9600;
  s.baudIndex = 0;
  s.autoConnect = 0;
  s.intervalMode = 1;
  s.totalMode = 1;
  s.fastIntervalIndex = 4;
  s.timeDisplayMode = 1;
  s.intervalHours = 1;
  s.intervalMinutes = 2;
  s.intervalSeconds = 3;
  s.dataCount = 5000;
  s.recordHours = 10;
  s.recordMinutes = 20;
  s.recordSeconds = 30;
  s.companyOn = 0;
  s.companyText = u"株式会社ヴォルネク";
  s.titleOn = 1;
  s.titleText = u"Line 4 insulation";
  s.operatorOn = 0;
  s.operatorText = u"山田";
  s.dateOn = 1;
  s.dateText = u"2026/12/01";
  s.tempHumidOn = 0;
  s.temperatureText = u"23.5";
  s.humidityText = u"45";
  s.memoOn = 1;
  // The CRLF inside the memo checks that line breaks within a text survive the round trip.
  s.memoText = u"memo\r\nsecond line";
  s.dateMode = 1;
  s.decimalSymbol = 1;
  s.listSeparator = 1;
  s.memFolder = u"/home/user/meter";
  s.memFileName = u"run-7";
  s.excelTakeInMode = 0;
  s.excelUseRecordSetting = 1;
  s.excelIntervalIndex = 2;
  return s;
}

// Each test gets its own folder, named by process id and test name, so concurrent runs do not
// collide. TearDown removes it.
class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("rv7300s-settings-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  [[nodiscard]] fs::path File() const { return folder_ / kSettingsFileName; }
  [[nodiscard]] std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }
  fs::path folder_;
};

TEST_F(SettingsFileTest, WritesTheFormatByteForByte) {
  WriteSettingsFile(File(), FixtureSettings());
  EXPECT_EQ(ReadBytes(File()), ReadBytes(kData / "settings-2.11.ini"));
  // A temporary left by the replace would appear here as a second name.
  EXPECT_EQ(FolderNames(), std::set<std::string>{"RV7300s.ini"}) << "temporary file left behind";
}

TEST_F(SettingsFileTest, ReadsEveryField) {
  Settings read;
  const SettingsReadResult result = ReadSettingsFile(kData / "settings-2.11.ini", read);
  EXPECT_TRUE(result.settingsLoaded);
  EXPECT_FALSE(result.settingsVersionDiffers);
  EXPECT_EQ(read, FixtureSettings());
}

TEST_F(SettingsFileTest, VersionRules) {
  struct Case {
    const char16_t* text;
    std::int32_t number;
    bool loaded;
    bool differs;
  };
  // Only the version text matters. "2.11" loads as current whatever the number. "2.10" loads but
  // differs when the number is 10009 or more in these rows, and 10008 is refused. "1.00" and an
  // empty text are refused.
  const Case cases[] = {
      {u"2.11", 21100, true, false}, {u"2.11", 5, true, false},  // the number is not looked at
      {u"2.11", 99999, true, false}, {u"2.10", 21000, true, true},  {u"2.10", 10009, true, true},
      {u"2.10", 21100, true, true},  {u"2.10", 10008, false, true}, {u"1.00", 21101, false, true},
      {u"", 0, false, true},
  };
  const Bytes fixture = ReadBytes(kData / "settings-2.11.ini");
  // The first 12 bytes hold the version text and the next 4 the number. The remaining bytes are
  // reused behind each row's own header.
  const Bytes fields(fixture.begin() + 12 + 4, fixture.end());  // after "2.11" and 21100
  for (const Case& c : cases) {
    MemoryFile file;
    {
      // The header goes through CArchive's own string and integer encoding, and the field bytes
      // are copied raw. Close is called before the bytes are taken.
      CArchive out(file, CArchive::Mode::store);
      out << std::u16string(c.text) << c.number;
      out.Write(fields.data(), fields.size());
      out.Close();
    }
    WriteBytes(File(), file.Bytes());
    Settings read;
    const SettingsReadResult result = ReadSettingsFile(File(), read);
    EXPECT_EQ(result.settingsLoaded, c.loaded) << c.number;
    EXPECT_EQ(result.settingsVersionDiffers, c.differs) << c.number;
    // A refused file must leave the settings at their defaults; a loaded one must match the
    // fixture exactly.
    EXPECT_EQ(read == FixtureSettings(), c.loaded) << c.number;
  }
}

TEST_F(SettingsFileTest, DamagedFilesReadAsNoFileAndChangeNothing) {
  const Bytes fixture = ReadBytes(kData / "settings-2.11.ini");
  // Every truncation point, and an absurd string length in the middle.
  std::vector<Bytes> damaged;
  // Every prefix, from empty to one byte short of the whole file, must be refused.
  for (std::size_t size = 0; size < fixture.size(); ++size) {
    damaged.emplace_back(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(size));
  }
  Bytes hostile = fixture;
  // The offset is 16 + 16 + 68 + 4 = 104. Bytes 107 to 109 are set to 0xFF, making a length far
  // beyond the file.
  const std::size_t company = 16 + 16 + 4 * 17 + 4;  // the first text after the version
  hostile[company + 3] = 0xFF;
  hostile[company + 4] = 0xFF;
  hostile[company + 5] = 0xFF;
  damaged.push_back(hostile);

  for (const Bytes& bytes : damaged) {
    WriteBytes(File(), bytes);
    Settings settings;
    const SettingsReadResult result = ReadSettingsFile(File(), settings);
    // ASSERT stops at the first failing size, so the report does not repeat for hundreds of sizes.
    ASSERT_FALSE(result.settingsLoaded) << bytes.size();
    // Nothing may be assigned before the whole file is known to be good.
    ASSERT_EQ(settings, Settings()) << "half a file was taken, size " << bytes.size();
  }
  Settings settings;
  // A missing file reads the same way as a damaged one.
  EXPECT_FALSE(ReadSettingsFile(folder_ / "missing.ini", settings).settingsLoaded);
}

#ifndef _WIN32  // the failures are made with the POSIX file size limit and a mount
TEST_F(SettingsFileTest, AFailedWriteKeepsThePreviousFile) {
  WriteSettingsFile(File(), FixtureSettings());
  const Bytes before = ReadBytes(File());
  // The new file cannot be written whole: the file size limit stops it.
  rlimit unlimited{};
  getrlimit(RLIMIT_FSIZE, &unlimited);
  rlimit small = unlimited;
  // A 100-byte limit for this process stops the new file part way.
  small.rlim_cur = 100;
  // Going past RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process. Ignored, it turns
  // the overlong write into an error instead.
  const auto handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  Settings changed = FixtureSettings();
  changed.language = 1;
  EXPECT_THROW(WriteSettingsFile(File(), changed), CFileException);
  // Limit and handler are restored right after the write, so the checks and later tests run
  // without them.
  setrlimit(RLIMIT_FSIZE, &unlimited);
  signal(SIGXFSZ, handler);
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_EQ(FolderNames(), std::set<std::string>{"RV7300s.ini"}) << "temporary file left behind";
}

TEST_F(SettingsFileTest, AFullDiskIsAFileErrorAndKeepsThePreviousFile) {
  // A 64 KiB tmpfs is filled so that any larger write runs out of space.
  const SmallDisk disk(folder_ / "disk", std::size_t{64} * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs the privilege";
  const fs::path file = folder_ / "disk" / kSettingsFileName;
  WriteSettingsFile(file, FixtureSettings());
  const Bytes before = ReadBytes(file);
  disk.Fill();
  Settings large;
  // 100000 UTF-16 characters, far more than a filled disk has room for.
  large.memoText = std::u16string(100000, u'x');
  try {
    WriteSettingsFile(file, large);
    FAIL() << "no error from a full disk";
  } catch (const CFileException& error) {
    EXPECT_EQ(error.cause(), CFileException::Cause::diskFull);
  }
  // The bytes written before the disk was filled must be unchanged.
  EXPECT_EQ(ReadBytes(file), before);
}
#endif

TEST(SettingsStartup, FirstStartWithoutFileOrLanguageFile) {
  Settings settings;
  StartupContext context;
  context.settingsFolder = "/home/u/.config/VORNEK/QM8000";
  context.programFolder = "/nonexistent";
  context.firstComPort = 201;
  context.ownWindowRect = {10, 20, 710, 630};
  context.today = {2026, 12, 10, 9, 0, 0};
  // With no read result and no language file in programFolder, the first-start defaults apply.
  // Examples are English (1), the first COM port found and the settings folder as the data folder.
  ApplyStartupSettings(settings, {}, context);

  EXPECT_EQ(settings.language, 1);
  EXPECT_EQ(settings.comPort, 201);
  EXPECT_EQ(settings.baudRate, 19200);
  EXPECT_EQ(settings.baudIndex, 1);
  EXPECT_EQ(settings.autoConnect, 1);
  EXPECT_EQ(RecordingIntervalSeconds(settings), 1);
  EXPECT_EQ(settings.dataCount, 1048576);
  EXPECT_EQ(settings.recordHours, 99);
  EXPECT_EQ(settings.recordMinutes, 99);
  EXPECT_EQ(settings.recordSeconds, 99);
  EXPECT_EQ(settings.ModelIndex, kRv7361);
  EXPECT_EQ(settings.excelTakeInMode, 1);
  EXPECT_EQ(settings.memFolder, u"/home/u/.config/VORNEK/QM8000");
  EXPECT_EQ(settings.memFileName, u"");
  // dateText is today's date as year/month/day, with the month and day zero-padded.
  EXPECT_EQ(settings.dateText, u"2026/12/10");
  EXPECT_EQ(settings.windowRect, context.ownWindowRect);
  // An unloaded window is the program's own rectangle moved 80 right and 80 down: {10,20,710,630}
  // becomes {90,100,790,710}.
  EXPECT_EQ(StartupWindowRect(settings, false, context.ownWindowRect), (ArchiveRect{90, 100, 790, 710}));

  context.firstComPort = kNoComPort;
  ApplyStartupSettings(settings, {}, context);
  // With no COM port found, port 1000 is stored.
  EXPECT_EQ(settings.comPort, 1000);
}

class LanguageFileTest : public SettingsFileTest {
 protected:
  // Writes Languages/lang.txt under folder_, which the tests then pass as the program folder.
  void WriteLanguage(const std::string& content) {
    fs::create_directories(folder_ / "Languages");
    std::ofstream(folder_ / "Languages" / "lang.txt", std::ios::binary) << content;
  }
};

TEST_F(LanguageFileTest, OnlyJapaneseOnTheFirstLineGivesJapanese) {
  // Only a first line of exactly "Japanese", with "\n" or "\r\n" allowed after it, gives 0. A
  // lowercase word, a trailing space or an empty file gives 1.
  const std::pair<std::string, std::int32_t> cases[] = {
      {"Japanese", 0}, {"Japanese\r\n", 0}, {"Japanese\nEnglish", 0}, {"English", 1}, {"english", 1},
      {"", 1},         {"japanese", 1},     {"Japanese ", 1},
  };
  for (const auto& [content, language] : cases) {
    WriteLanguage(content);
    EXPECT_EQ(ReadLanguageFile(folder_), language) << content;
  }
  fs::remove_all(folder_ / "Languages");
  // With no language file there is no answer at all, not English.
  EXPECT_EQ(ReadLanguageFile(folder_), std::nullopt);
}

TEST_F(LanguageFileTest, LanguageFileAppliesWithoutSettingsOrWithAnotherVersion) {
  WriteLanguage("Japanese\r\n");
  StartupContext context;
  context.programFolder = folder_;
  struct Case {
    SettingsReadResult read;
    std::int32_t storedLanguage;
    std::int32_t language;
  };
  // The language file overrides the stored language when no file was loaded or its version
  // differs. A current file keeps its own language.
  const Case cases[] = {
      {Outcome(false, false), 1, 0},  // no file: the language file decides
      {Outcome(true, true), 1, 0},    // "2.10" read in full: the language file still decides
      {Outcome(true, false), 1, 1},   // current file: its own language stands
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.language = c.storedLanguage;
    ApplyStartupSettings(settings, c.read, context);
    EXPECT_EQ(settings.language, c.language);
  }
}

// The file stores the language as a number: 0 is Japanese and any other
// value (a damaged or a future file's) English, and each language is written
// back as the number the file has always held.
TEST(SettingsLanguage, TheFilesNumberNamesTheLanguage) {
  const struct {
    std::int32_t stored;
    Language language;
  } cases[] = {{0, Language::japanese}, {1, Language::english}, {2, Language::english}, {-1, Language::english}};
  for (const auto& c : cases) {
    Settings settings;
    settings.language = c.stored;
    EXPECT_EQ(LanguageOf(settings), c.language) << c.stored;
  }
  Settings settings;
  for (const auto& [language, stored] : {std::pair{Language::japanese, 0}, std::pair{Language::english, 1}}) {
    SetLanguage(settings, language);
    EXPECT_EQ(settings.language, stored);
  }
}

TEST(SettingsStartup, LoadedSettingsKeepTheirValuesAndPlaceTheWindow) {
  Settings settings = FixtureSettings();
  StartupContext context;
  context.programFolder = "/nonexistent";
  context.today = {2030, 1, 2, 0, 0, 0};
  ApplyStartupSettings(settings, Outcome(true, false), context);
  EXPECT_EQ(settings, FixtureSettings()) << "dateMode 1 keeps the typed date";
  // A loaded rectangle keeps left, top and right, and its height comes from the own rectangle. So
  // the bottom is 80 + 600 = 680 instead of the stored 690.
  EXPECT_EQ(StartupWindowRect(settings, true, {0, 0, 700, 600}), (ArchiveRect{120, 80, 820, 680}));

  settings.dateMode = 0;
  // dateMode 0 replaces the typed date with today's, here 2030/01/02.
  ApplyStartupSettings(settings, Outcome(true, false), context);
  EXPECT_EQ(settings.dateText, u"2030/01/02");
}

TEST(SettingsStartup, IntervalOfHostileValuesDoesNotOverflow) {
  Settings settings;
  settings.intervalHours = INT32_MAX;
  settings.intervalMinutes = INT32_MAX;
  settings.intervalSeconds = INT32_MAX;
  // 3661 is 3600 + 60 + 1. The product is about 7.9e12, so it must be computed in 64 bits, where
  // it fits.
  EXPECT_EQ(RecordingIntervalSeconds(settings), std::int64_t{INT32_MAX} * 3661);
}

#ifdef _WIN32
TEST(SettingsFolder, ProgramsInTheProgramFilesFolderUseTheUsersApplicationData) {
  // Both Program Files folders map to the user's application-data folder; a program on another
  // drive keeps its own folder.
  SetEnvironment("ProgramFiles", "C:\\Program Files");
  SetEnvironment("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
  const fs::path users = "C:\\Users\\u\\AppData\\Roaming\\VORNEK\\QM8000";
  EXPECT_EQ(SettingsFolderFor("C:\\Program Files\\VORNEK\\RV7300s"), users);
  EXPECT_EQ(SettingsFolderFor("C:\\Program Files (x86)\\VORNEK\\RV7300s"), users);
  EXPECT_EQ(SettingsFolderFor("D:\\Tools\\RV7300s"), fs::path("D:\\Tools\\RV7300s"));
  EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "settings_test.exe"));
}
#else
TEST(SettingsFolder, SystemInstallationsUseTheUsersConfigFolder) {
  SetEnvironment("XDG_CONFIG_HOME", "/home/u/.cfg");
  // Programs under /usr, /opt and similar go to the user's config folder. A path that only shares
  // the prefix, like /usrlocal, keeps the program folder.
  EXPECT_EQ(SettingsFolderFor("/usr/bin"), fs::path("/home/u/.cfg/VORNEK/QM8000"));
  EXPECT_EQ(SettingsFolderFor("/usr/local/lib/quorvia"), fs::path("/home/u/.cfg/VORNEK/QM8000"));
  EXPECT_EQ(SettingsFolderFor("/opt/quorvia"), fs::path("/home/u/.cfg/VORNEK/QM8000"));
  EXPECT_EQ(SettingsFolderFor("/home/u/quorvia/build/app"), fs::path("/home/u/quorvia/build/app"));
  EXPECT_EQ(SettingsFolderFor("/usrlocal/app"), fs::path("/usrlocal/app"));
  UnsetEnvironment("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME, the config folder is taken as HOME plus ".config".
  SetEnvironment("HOME", "/home/v");
  EXPECT_EQ(SettingsFolderFor("/usr/bin"), fs::path("/home/v/.config/VORNEK/QM8000"));
  // The program folder is the folder of the running executable, with links resolved.
  EXPECT_EQ(ProgramFolder(), fs::canonical("/proc/self/exe").parent_path());
}
#endif

// A folder named in the environment wins on every system, and is made.
TEST(SettingsFolder, AChosenFolderIsUsedAndMade) {
  // The nested folder checks that missing parents are made too; the parent is removed afterwards.
  const fs::path chosen = fs::temp_directory_path() / ("rv7300s-chosen-" + std::to_string(::getpid())) / "nested";
  SetEnvironment("RV7300S_SETTINGS_DIR", chosen.string().c_str());
  EXPECT_EQ(DecideSettingsFolder(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
  UnsetEnvironment("RV7300S_SETTINGS_DIR");
  fs::remove_all(chosen.parent_path());
}

}  // namespace
