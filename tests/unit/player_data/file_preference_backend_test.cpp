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

class FilePreferenceBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              (std::string("broadside_prefs_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  FilePreferenceBackend Backend() const { return FilePreferenceBackend(folder_); }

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
  EXPECT_EQ(Backend().Load().device_id, first.device_id);

  const fs::path other = folder_ / "other";
  EXPECT_NE(FilePreferenceBackend(other).Load().device_id, first.device_id);
}

TEST_F(FilePreferenceBackendTest, EveryTypeRoundTripsExactly) {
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

class DamagedFile : public FilePreferenceBackendTest,
                    public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsLoggedKeptAsideAndTheStoreStartsEmpty) {
  const std::string device = Backend().Load().device_id;
  Write(Backend().entries_path(), GetParam().content);

  const PreferenceSnapshot loaded = Backend().Load();
  EXPECT_TRUE(loaded.entries.empty());
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_NE(loaded.problems[0].find("damaged"), std::string::npos) << loaded.problems[0];
  EXPECT_EQ(loaded.device_id, device);
  EXPECT_FALSE(fs::exists(Backend().entries_path()));
  const std::vector<fs::path> aside = Damaged();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Read(aside[0]), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(
        DamagedCase{"empty", ""}, DamagedCase{"garbage", "\x01\x02zzz"},
        DamagedCase{"truncated", R"({"format":1,"entries":{"a":{"int":)"},
        DamagedCase{"not an object", "[1,2,3]"},
        DamagedCase{"other format", R"({"format":2,"entries":{}})"},
        DamagedCase{"untyped entry", R"({"format":1,"entries":{"a":5}})"},
        DamagedCase{"two types", R"({"format":1,"entries":{"a":{"int":1,"string":"x"}}})"},
        DamagedCase{"int too large", R"({"format":1,"entries":{"a":{"int":4294967296}}})"},
        DamagedCase{"float not text", R"({"format":1,"entries":{"a":{"float":1.5}}})"},
        DamagedCase{"bad float", R"({"format":1,"entries":{"a":{"float":"1.5x"}}})"},
        DamagedCase{"unknown type", R"({"format":1,"entries":{"a":{"bool":true}}})"}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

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

TEST_F(FilePreferenceBackendTest, TemporaryFileOfAKilledSaveIsIgnoredAndRemoved) {
  FilePreferenceBackend backend = Backend();
  backend.Load();
  ASSERT_EQ(backend.Save({{"ZLATO", 10}}), "");
  fs::path temporary = backend.entries_path();
  temporary += ".tmp";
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
  Write(folder_, "");
  EXPECT_NE(backend.Save({{"ZLATO", 11}}), "");
  fs::remove(folder_);
  fs::rename(moved, folder_);
  EXPECT_EQ(std::get<int>(Backend().Load().entries.at("ZLATO")), 10);
}

std::string Payload(int counter) {
  return std::string(20000 + counter % 5000, static_cast<char>('a' + counter % 26));
}

// Writes forever: first the payload of the next counter, then the counter, so the file holds
// either the same counter and payload or a payload one ahead.
[[noreturn]] void WriteUntilKilled(const fs::path& folder) {
  Log log;
  Preferences prefs(std::make_unique<FilePreferenceBackend>(folder), log);
  int counter = prefs.GetInt("counter");
  for (;;) {
    ++counter;
    prefs.SetString("payload", Payload(counter));
    prefs.SetInt("counter", counter);
  }
}

TEST_F(FilePreferenceBackendTest, KillDuringWritesAlwaysLeavesTheOldOrTheNewFile) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delay_us(200, 15000);
  int last_counter = 0;
  constexpr int kKills = 60;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteUntilKilled(folder_);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const PreferenceSnapshot loaded = Backend().Load();
    ASSERT_TRUE(loaded.problems.empty()) << "after kill " << kill << ": " << loaded.problems[0];
    ASSERT_TRUE(Damaged().empty());
    if (!loaded.entries.contains("counter")) {
      ASSERT_EQ(last_counter, 0);
      continue;
    }
    const int counter = std::get<int>(loaded.entries.at("counter"));
    const std::string& payload = std::get<std::string>(loaded.entries.at("payload"));
    ASSERT_GE(counter, last_counter) << "a saved write was lost after kill " << kill;
    ASSERT_TRUE(payload == Payload(counter) || payload == Payload(counter + 1))
        << "after kill " << kill;
    last_counter = counter;
  }
  EXPECT_GT(last_counter, 0) << "the writer never got going";
}

}  // namespace
}  // namespace bs
