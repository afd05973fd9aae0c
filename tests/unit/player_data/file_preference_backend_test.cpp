/*
 * Checks the preference store that keeps entries and a device identifier as files in one folder.
 * Most tests save or damage files through one backend and then load through a new one, which
 * stands for the next start of the game and can know only what is on disk. Damaged files must be
 * moved aside rather than lost, and entries must not be used under a different device identifier.
 * The last test kills a writing process again and again to show that a save replaces the file as a
 * whole.
 */
#include "platform/prefs/file_preference_backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/prefs/preferences.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, plus helpers that read and write the files behind the backend's
// back.
class FilePreferenceBackendTest : public testing::Test {
 protected:
  // The process id keeps parallel runs apart. A leftover folder is removed first, because the same
  // id can come round again after a crash that skipped TearDown. Names of parameterised tests
  // contain a slash, so their folder lies one level deeper and the backend has to create both
  // levels.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              (std::string("broadside_prefs_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Makes a new object on each call, so nothing remembered by an earlier backend can hide a fault
  // in the files.
  FilePreferenceBackend Backend() const { return FilePreferenceBackend(folder_); }

  // Binary mode, here and in Write, keeps the bytes as they are, so that copies set aside can be
  // compared exactly.
  static std::string Read(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& path, std::string_view content) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << content;
  }
  // Needs the folder to exist, as directory_iterator throws otherwise. The order of the result is
  // unspecified, so callers should not rely on which copy comes first.
  std::vector<fs::path> Damaged() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().find(".damaged") != std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path folder_;
};

TEST_F(FilePreferenceBackendTest, FreshFolderStartsEmptyWithANewDeviceIdentifierKeptForLater) {
  FilePreferenceBackend backend = Backend();
  const PreferenceSnapshot first = backend.Load();
  EXPECT_TRUE(first.entries.empty());
  EXPECT_TRUE(first.problems.empty());
  ASSERT_EQ(first.device_id.size(), 32u);
  EXPECT_EQ(first.device_id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The identifier must be on disk after the first Load alone, without any Save.
  EXPECT_EQ(Backend().Load().device_id, first.device_id);

  const fs::path other = folder_ / "other";
  EXPECT_NE(FilePreferenceBackend(other).Load().device_id, first.device_id);
}

TEST_F(FilePreferenceBackendTest, EveryTypeRoundTripsExactly) {
  // The values are picked for what text formats tend to lose: the smallest int, a float with no
  // exact decimal form, one below the normal float range, quotes and control characters, and an
  // empty key with an empty value.
  PreferenceEntries entries = {
      {"ZLATO", 35000},    {"min", std::numeric_limits<int>::min()},
      {"BTN_SIZE", 0.1f},  {"LongRangeRof", -6.5f},
      {"tiny", 1e-40f},    {"IME", std::string("KAPETAN \"Č\"\n\ttab")},
      {"", std::string()},
  };
  FilePreferenceBackend backend = Backend();
  backend.Load();
  ASSERT_EQ(backend.Save(entries), "");
  const PreferenceSnapshot loaded = Backend().Load();
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_EQ(loaded.entries, entries);
}

// NaN is not equal to itself, so comparing the whole map as the round-trip test does would fail
// even for a correct file. Each value is checked on its own.
TEST_F(FilePreferenceBackendTest, NotANumberFloatsSurviveTheFile) {
  FilePreferenceBackend backend = Backend();
  backend.Load();
  ASSERT_EQ(backend.Save({{"nan", std::nanf("")}, {"inf", INFINITY}}), "");
  const PreferenceSnapshot loaded = Backend().Load();
  EXPECT_TRUE(std::isnan(std::get<float>(loaded.entries.at("nan"))));
  EXPECT_EQ(std::get<float>(loaded.entries.at("inf")), INFINITY);
}

struct DamagedCase {
  const char* what;
  std::string_view content;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.what;
}

// Joins the folder fixture with a parameter, so each damaged content runs as a separate test in a
// clean folder.
class DamagedFile : public FilePreferenceBackendTest,
                    public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsLoggedKeptAsideAndTheStoreStartsEmpty) {
  // The first Load creates the folder and the identifier. Without it the write below would have no
  // folder to go to, and the kept identifier could not be checked.
  const std::string device = Backend().Load().device_id;
  Write(Backend().entries_path(), GetParam().content);

  const PreferenceSnapshot loaded = Backend().Load();
  EXPECT_TRUE(loaded.entries.empty());
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_NE(loaded.problems[0].find("damaged"), std::string::npos) << loaded.problems[0];
  EXPECT_EQ(loaded.device_id, device);
  // The damaged file must be moved, not copied. If it stayed, the next start would report the same
  // damage again.
  EXPECT_FALSE(fs::exists(Backend().entries_path()));
  const std::vector<fs::path> aside = Damaged();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Read(aside[0]), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(DamagedCase{"empty", ""}, DamagedCase{"garbage", "\x01\x02zzz"},
                    DamagedCase{"truncated", R"({"format":1,"entries":{"a":{"int":)"},
                    DamagedCase{"not an object", "[1,2,3]"},
                    DamagedCase{"other format", R"({"format":2,"entries":{}})"}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "not an object"
      // becomes "not_an_object".
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

struct BadEntryCase {
  const char* what;
  std::string_view entry;  // the value of the entry "bad"
};

// One bad entry must not cost the player the rest of the file, unlike damage to the file as a
// whole, which sets all of it aside.
TEST_F(FilePreferenceBackendTest, BadEntryIsDroppedWithALineNamingItAndTheOthersKept) {
  const BadEntryCase cases[] = {
      {"untyped entry", "5"},
      {"two types", R"({"int":1,"string":"x"})"},
      {"int too large", R"({"int":4294967296})"},
      {"float not text", R"({"float":1.5})"},
      {"bad float", R"({"float":"1.5x"})"},
      {"unknown type", R"({"bool":true})"},
  };
  for (const BadEntryCase& c : cases) {
    fs::remove_all(folder_);
    const std::string device = Backend().Load().device_id;
    // The bad entry sits between two good ones, so the loader has to go on after it. 4294967296 is
    // two to the power of 32: it is valid JSON but does not fit an int, and must not wrap round to
    // 0.
    const std::string content = R"({"format":1,"entries":{"ZLATO":{"int":35000},"bad":)" +
                                std::string(c.entry) + R"(,"IME":{"string":"Ana"}}})";
    Write(Backend().entries_path(), content);

    const PreferenceSnapshot loaded = Backend().Load();
    const PreferenceEntries kept = {{"ZLATO", 35000}, {"IME", std::string("Ana")}};
    EXPECT_EQ(loaded.entries, kept) << c.what;
    ASSERT_EQ(loaded.problems.size(), 1u) << c.what;
    EXPECT_NE(loaded.problems[0].find("entry \"bad\""), std::string::npos) << loaded.problems[0];
    EXPECT_EQ(loaded.device_id, device) << c.what;
    EXPECT_TRUE(loaded.progress_set_aside.empty()) << c.what;
    // Load leaves the file untouched, so the dropped entry is still there to be looked at until
    // something saves.
    EXPECT_EQ(Read(Backend().entries_path()), content) << c.what;
    EXPECT_TRUE(Damaged().empty()) << c.what;
  }
}

// The second copy needs a name of its own. A fixed name would let it overwrite the first, and with
// it perhaps the only copy of the player's data.
TEST_F(FilePreferenceBackendTest, DamagedFilesSetAsideTwiceKeepBothCopies) {
  Backend().Load();
  Write(Backend().entries_path(), "first");
  Backend().Load();
  Write(Backend().entries_path(), "second");
  Backend().Load();
  const std::vector<fs::path> aside = Damaged();
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(Read(aside[0]), Read(aside[1]));
}

TEST_F(FilePreferenceBackendTest, DamagedDeviceIdentifierIsReplacedAndKeptAside) {
  Backend().Load();
  Write(Backend().device_id_path(), "not an id");
  const PreferenceSnapshot loaded = Backend().Load();
  EXPECT_EQ(loaded.device_id.size(), 32u);
  ASSERT_EQ(loaded.problems.size(), 1u);
  ASSERT_EQ(Damaged().size(), 1u);
  EXPECT_EQ(Read(Damaged()[0]), "not an id");
}

TEST_F(FilePreferenceBackendTest, LostDeviceIdentifierKeepsTheEntriesAsideUntilItComesBack) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; Write can be called
    // from them since it is static.
    void (*lose)(const fs::path& device_id_file);
  };
  const Case cases[] = {
      {"missing", [](const fs::path& file) { fs::remove(file); }},
      {"damaged", [](const fs::path& file) { Write(file, "not an id"); }},
      {"unreadable",
       [](const fs::path& file) {
         // A directory under the file's name exists but cannot be read as a file, which is a
         // different failure from a missing file or bad content.
         fs::remove(file);
         fs::create_directory(file);
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    FilePreferenceBackend first = Backend();
    const std::string old_device = first.Load().device_id;
    // Saves one entry that stands for scrambled progress and one ordinary setting. Both leave the
    // store together, since the whole file is moved.
    ASSERT_EQ(first.Save({{"9F1A", std::string("scrambled gold")}, {"Quality", 2}}), "");
    const std::string progress = Read(first.entries_path());
    c.lose(first.device_id_path());

    const PreferenceSnapshot loaded = Backend().Load();
    EXPECT_TRUE(loaded.entries.empty()) << c.what;
    EXPECT_NE(loaded.device_id, old_device) << c.what;
    EXPECT_EQ(loaded.progress_set_aside, kProgressSetAsideText) << c.what;
    ASSERT_FALSE(loaded.problems.empty()) << c.what;
    // The line about the progress must be the last one, as a damaged or unreadable identifier may
    // add a line of its own before it.
    EXPECT_NE(loaded.problems.back().find("saved progress"), std::string::npos)
        << loaded.problems.back();
    EXPECT_NE(loaded.problems.back().find("preferences.json.lost-device-id"), std::string::npos)
        << loaded.problems.back();
    EXPECT_FALSE(fs::exists(Backend().entries_path())) << c.what;
    const fs::path aside = folder_ / "preferences.json.lost-device-id";
    EXPECT_EQ(Read(aside), progress) << c.what;

    // A save in the new run leaves the progress alone; putting both files back restores it.
    FilePreferenceBackend next = Backend();
    ASSERT_EQ(next.Save({{"Quality", 1}}), "");
    EXPECT_EQ(Read(aside), progress) << c.what;
    // remove_all works whether the name now belongs to a file or to a directory. The rename below
    // then replaces the preferences saved by the new run.
    fs::remove_all(next.device_id_path());
    Write(next.device_id_path(), old_device + "\n");
    fs::rename(aside, next.entries_path());
    const PreferenceSnapshot restored = Backend().Load();
    EXPECT_EQ(restored.device_id, old_device) << c.what;
    EXPECT_EQ(restored.entries.at("9F1A"), PreferenceValue(std::string("scrambled gold")));
    EXPECT_TRUE(restored.progress_set_aside.empty()) << c.what;
  }
}

TEST_F(FilePreferenceBackendTest, TemporaryFileOfAKilledSaveIsIgnoredAndRemoved) {
  FilePreferenceBackend backend = Backend();
  backend.Load();
  ASSERT_EQ(backend.Save({{"ZLATO", 10}}), "");
  fs::path temporary = backend.entries_path();
  temporary += ".tmp";
  // This is what a save leaves when it dies halfway: JSON cut off after 99. The complete file
  // still says 10, and that is the value to load.
  Write(temporary, R"({"format":1,"entries":{"ZLATO":{"int":99)");
  const PreferenceSnapshot loaded = Backend().Load();
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_EQ(std::get<int>(loaded.entries.at("ZLATO")), 10);
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(FilePreferenceBackendTest, RefusedSaveReportsAndLeavesTheOldFile) {
  FilePreferenceBackend backend = Backend();
  backend.Load();
  ASSERT_EQ(backend.Save({{"ZLATO", 10}}), "");
  // The folder becomes a plain file: no temporary file can be made in it.
  const fs::path moved = folder_.string() + ".moved";
  fs::rename(folder_, moved);
  // The backend still holds the old path, which now names a file. Save must return a message, and
  // once the folder is moved back its content must be unchanged.
  Write(folder_, "");
  EXPECT_NE(backend.Save({{"ZLATO", 11}}), "");
  fs::remove(folder_);
  fs::rename(moved, folder_);
  EXPECT_EQ(std::get<int>(Backend().Load().entries.at("ZLATO")), 10);
}

// Makes the text follow from the counter, so the reader can work out what should be there: counter
// 1 gives 20001 times the letter b. Neighbouring counters always differ in the letter, and some 20
// KB make each write long enough to be interrupted.
std::string Payload(int counter) {
  return std::string(20000 + counter % 5000, static_cast<char>('a' + counter % 26));
}

// Writes forever: first the payload of the next counter, then the counter, so the file holds
// either the same counter and payload or a payload one ahead.
[[noreturn]] void WriteUntilKilled(const fs::path& folder) {
  Log log;
  Preferences prefs(std::make_unique<FilePreferenceBackend>(folder), log);
  // Goes on from the stored value, so the counter grows across kills and the parent can notice a
  // step back.
  int counter = prefs.GetInt("counter");
  for (;;) {
    ++counter;
    prefs.SetString("payload", Payload(counter));
    prefs.SetInt("counter", counter);
  }
}

TEST_F(FilePreferenceBackendTest, KillDuringWritesAlwaysLeavesTheOldOrTheNewFile) {
  // The fixed seed repeats the same delays in each run, but where in a write the kill lands still
  // depends on the scheduler.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delay_us(200, 15000);
  int last_counter = 0;
  constexpr int kKills = 60;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never returns from this call, so it cannot run on into the parent's checks or
    // TearDown.
    if (child == 0) WriteUntilKilled(folder_);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the child is gone before the files are read, and WIFSIGNALED shows that
    // it died from the signal and had not ended early by itself.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const PreferenceSnapshot loaded = Backend().Load();
    ASSERT_TRUE(loaded.problems.empty()) << "after kill " << kill << ": " << loaded.problems[0];
    ASSERT_TRUE(Damaged().empty());
    // The kill may come before the first counter is stored. That is acceptable only as long as no
    // earlier round has seen one; afterwards a missing counter means lost data.
    if (!loaded.entries.contains("counter")) {
      ASSERT_EQ(last_counter, 0);
      continue;
    }
    const int counter = std::get<int>(loaded.entries.at("counter"));
    const std::string& payload = std::get<std::string>(loaded.entries.at("payload"));
    ASSERT_GE(counter, last_counter) << "a saved write was lost after kill " << kill;
    // A kill between the two sets leaves, for example, counter 7 with the payload of 8. Any other
    // pairing would mean a mixed or torn file.
    ASSERT_TRUE(payload == Payload(counter) || payload == Payload(counter + 1))
        << "after kill " << kill;
    last_counter = counter;
  }
  // Without this the test would pass even if each child died before its first complete write.
  EXPECT_GT(last_counter, 0) << "the writer never got going";
}

}  // namespace
}  // namespace bs
