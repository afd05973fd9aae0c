/*
 * Tests Preferences over a memory backend: typed reads with defaults, a save for each write that
 * changes something, batches, and recovery after a refused save. Reads see the values held by
 * Preferences, while the disk gets them on a save, so the tests compare the two and count saves.
 * Each Open makes a new Preferences over the same disk_, which plays the part of a restart.
 */
#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/memory_preference_backend.h"

namespace bs {
namespace {

class PreferencesTest : public testing::Test {
 protected:
  std::shared_ptr<MemoryPreferenceBackend::Disk> disk_ =
      std::make_shared<MemoryPreferenceBackend::Disk>();
  Log log_;
  Preferences Open(std::string device = "device-a") {
    return Preferences(std::make_unique<MemoryPreferenceBackend>(device, disk_), log_);
  }
};

TEST_F(PreferencesTest, AbsentKeysReadTheCallersDefaultOrZero) {
  Preferences prefs = Open();
  EXPECT_EQ(prefs.GetInt("rank"), 0);
  EXPECT_EQ(prefs.GetInt("rank", 1), 1);
  EXPECT_EQ(prefs.GetFloat("BTN_SIZE", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("IME", "Vavad786"), "Vavad786");
  EXPECT_FALSE(prefs.HasKey("rank"));
  EXPECT_FALSE(prefs.FindString("IME").has_value());
}

TEST_F(PreferencesTest, EveryWriteIsSavedAtOnceAndSurvivesARestart) {
  {
    Preferences prefs = Open();
    prefs.SetInt("Tutorial", 1);
    EXPECT_EQ(disk_->saves, 1);
    prefs.SetFloat("AIM", 0.25f);
    prefs.SetString("IME", "CAPTAIN");
    EXPECT_EQ(disk_->saves, 3);
  }
  Preferences reopened = Open();
  EXPECT_EQ(reopened.GetInt("Tutorial"), 1);
  EXPECT_EQ(reopened.GetFloat("AIM"), 0.25f);
  EXPECT_EQ(reopened.GetString("IME"), "CAPTAIN");
  EXPECT_EQ(reopened.DeviceUniqueIdentifier(), "device-a");
}

// Batches nest, and the save waits for the outermost one to end: the writes of both levels reach
// the disk together and count as one save.
TEST_F(PreferencesTest, ABatchSavesItsWritesOnceAtTheEndOfTheOutermostBatch) {
  Preferences prefs = Open();
  {
    Preferences::Batch batch(prefs);
    prefs.SetInt("ZLATO", 100);
    {
      Preferences::Batch inner(prefs);
      prefs.SetString("nina", "Otkljucan");
    }
    EXPECT_EQ(disk_->saves, 0) << "the inner batch's end saves nothing";
    prefs.DeleteKey("map3");
    prefs.SetFloat("SpeedUpgrade", 21.0f);
    EXPECT_EQ(prefs.GetInt("ZLATO"), 100) << "reads see the writes at once";
    EXPECT_TRUE(disk_->entries.empty());
  }
  EXPECT_EQ(disk_->saves, 1);
  EXPECT_EQ(std::get<int>(disk_->entries.at("ZLATO")), 100);
  EXPECT_EQ(std::get<std::string>(disk_->entries.at("nina")), "Otkljucan");
  EXPECT_EQ(std::get<float>(disk_->entries.at("SpeedUpgrade")), 21.0f);
  {
    Preferences::Batch unchanged(prefs);
    prefs.SetInt("ZLATO", 100);
  }
  EXPECT_EQ(disk_->saves, 1) << "a batch that changed nothing saves nothing";
}

// Types are not converted: the text 7 is not read as the number 7. HasKey ignores the type, so it
// can be true while FindString finds nothing.
TEST_F(PreferencesTest, AKeyReadAsAnotherTypeGivesTheDefault) {
  Preferences prefs = Open();
  prefs.SetString("rank", "7");
  prefs.SetInt("IME", 3);
  EXPECT_EQ(prefs.GetInt("rank", 1), 1);
  EXPECT_EQ(prefs.GetFloat("rank", 2.0f), 2.0f);
  EXPECT_EQ(prefs.GetString("IME", "x"), "x");
  EXPECT_FALSE(prefs.FindString("IME").has_value());
  EXPECT_TRUE(prefs.HasKey("IME"));
}

TEST_F(PreferencesTest, RewritingTheSameValueSkipsTheDisk) {
  Preferences prefs = Open();
  prefs.SetInt("map0", 1);
  // Equal to the value already saved, so the count stays at 1 until the change to 2.
  prefs.SetInt("map0", 1);
  EXPECT_EQ(disk_->saves, 1);
  prefs.SetInt("map0", 2);
  EXPECT_EQ(disk_->saves, 2);
}

TEST_F(PreferencesTest, DeletingAKeyOrEverythingIsSaved) {
  Preferences prefs = Open();
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.DeleteKey("a");
  prefs.DeleteKey("never there");
  // Open loads from the disk again, which proves that the deletion was saved and not just applied
  // in memory.
  EXPECT_FALSE(Open().HasKey("a"));
  EXPECT_TRUE(Open().HasKey("b"));
  prefs.DeleteAll();
  EXPECT_TRUE(disk_->entries.empty());
}

// A disk that refuses writes until told otherwise.
class RefusingBackend : public PreferenceBackend {
 public:
  explicit RefusingBackend(bool* refuse) : refuse_(refuse) {}
  PreferenceSnapshot Load() override { return {{}, "dev", {"preferences: found something odd"}}; }
  // An empty result means success; other text is the reason for the refusal, which Preferences
  // puts in its log.
  std::string Save(const PreferenceEntries& entries) override {
    if (*refuse_) return "disk full";
    saved = entries;
    return {};
  }
  PreferenceEntries saved;

 private:
  bool* refuse_;
};

TEST_F(PreferencesTest, RepairsAtOpeningAndRefusedSavesAreLoggedAndRetried) {
  bool refuse = true;
  auto backend = std::make_unique<RefusingBackend>(&refuse);
  // Taken before the move: prefs owns the backend afterwards, and this pointer is good for as long
  // as prefs lives.
  RefusingBackend* disk = backend.get();
  Preferences prefs(std::move(backend), log_);
  EXPECT_TRUE(log_.Contains("found something odd"));

  prefs.SetInt("ZLATO", 5);
  EXPECT_TRUE(log_.Contains("preferences: not saved: disk full"));
  EXPECT_EQ(prefs.GetInt("ZLATO"), 5);

  refuse = false;
  // The value equals the one in memory, yet this write must not be skipped as a repeat, because
  // the refused save left the disk without it.
  prefs.SetInt("ZLATO", 5);
  ASSERT_TRUE(disk->saved.contains("ZLATO"));
  EXPECT_EQ(std::get<int>(disk->saved.at("ZLATO")), 5);
}

}  // namespace
}  // namespace bs
