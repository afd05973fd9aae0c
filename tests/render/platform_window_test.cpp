/*
 * Checks the desktop layer without opening a window: key and character translation, mouse events
 * turned into touches, the logging device and OpenAL playback. The input tests feed WindowInput by
 * hand, step the World and then read the result from Input. The audio tests start an AudioSource,
 * step the World and call the device's Update, which brings the OpenAL voices in line with the
 * mixer; they skip when no device opens.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "platform/window/audio_device.h"
#include "platform/window/desktop_device.h"
#include "platform/window/key_mapping.h"
#include "platform/window/window_input.h"

namespace bs {
namespace {

TEST(KeyMappingTest, GlfwKeysBecomeTheGamesKeysWithEscapeAsBack) {
  struct Case {
    int glfw;
    KeyCode key;
  };
  // Letters and digits are checked at both ends of their ranges; F12 stands for a key the game
  // does not use and must give kNone.
  for (Case c : {Case{GLFW_KEY_ESCAPE, KeyCode::kEscape}, Case{GLFW_KEY_A, KeyCode::kA},
                 Case{GLFW_KEY_Z, KeyCode::kZ}, Case{GLFW_KEY_0, KeyCode::kAlpha0},
                 Case{GLFW_KEY_9, KeyCode::kAlpha9}, Case{GLFW_KEY_ENTER, KeyCode::kReturn},
                 Case{GLFW_KEY_BACKSPACE, KeyCode::kBackspace},
                 Case{GLFW_KEY_LEFT, KeyCode::kLeftArrow}, Case{GLFW_KEY_F12, KeyCode::kNone}}) {
    EXPECT_EQ(KeyFromGlfw(c.glfw), c.key) << c.glfw;
  }
}

TEST(KeyMappingTest, TypedCharactersAreUtf8AndControlCodesAreDropped) {
  EXPECT_EQ(Utf8FromCodePoint('a'), "a");
  // These need two, three and four bytes. For example 0xe9 is 11 101001 in binary: the upper bits
  // join 0xc0 to give 0xc3, the lower six join 0x80 to give 0xa9.
  EXPECT_EQ(Utf8FromCodePoint(0xe9), "\xc3\xa9");
  EXPECT_EQ(Utf8FromCodePoint(0x20ac), "\xe2\x82\xac");
  EXPECT_EQ(Utf8FromCodePoint(0x1f6a2), "\xf0\x9f\x9a\xa2");
  EXPECT_EQ(Utf8FromCodePoint(0x08), "");
  // Surrogates are not characters on their own, and 0x110000 is one past the last Unicode code
  // point, so both give an empty string.
  EXPECT_EQ(Utf8FromCodePoint(0xd800), "");
  EXPECT_EQ(Utf8FromCodePoint(0x110000), "");
}

TEST(WindowInputTest, LeftButtonIsOneFingerAtFramebufferPixelsFromTheBottomLeft) {
  World world;
  // Starts at 100x100, so the size checks below show that SetSizes reached Input.
  Input& input = world.AddSystem<Input>(100, 100);
  WindowInput events;
  events.Attach(&input);
  // A window of 640x360 points on a framebuffer of twice as many pixels.
  events.SetSizes(640, 360, 1280, 720);
  EXPECT_EQ(input.screenWidth(), 1280);
  EXPECT_EQ(input.screenHeight(), 720);

  events.Cursor(100, 50);
  events.Button(0, true);
  world.Step(1.0f / 60.0f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 200.0f);
  // The cursor counts down from the top in window points: 50 points are 100 pixels, and 720 - 100
  // = 620 from the bottom.
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 620.0f);

  events.Cursor(150, 50);
  world.Step(1.0f / 60.0f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 300.0f);

  events.Button(0, false);
  world.Step(1.0f / 60.0f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
  // An ended touch is reported for one step; the next step must drop it.
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(input.touchCount(), 0);

  // The right button is a mouse button only.
  events.Button(1, true);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.GetMouseButtonDown(1));
}

TEST(WindowInputTest, EscapeIsTheBackKeyRepeatsAreNoPressesAndTypedTextArrives) {
  World world;
  Input& input = world.AddSystem<Input>();
  WindowInput events;
  events.Attach(&input);
  events.Key(GLFW_KEY_ESCAPE, GLFW_PRESS);
  events.Character('N');
  events.Character(0xe9);
  // A backspace is a control code, so it must not reach inputString.
  events.Character('\b');
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::kEscape));
  EXPECT_EQ(input.inputString(), "N\xc3\xa9");
  // The key is still held, so GetKey stays true while GetKeyDown must not report a second press.
  events.Key(GLFW_KEY_ESCAPE, GLFW_REPEAT);
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::kEscape));
  EXPECT_TRUE(input.GetKey(KeyCode::kEscape));
  events.Key(GLFW_KEY_ESCAPE, GLFW_RELEASE);
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::kEscape));
}

TEST(DesktopDeviceTest, OpeningAnAddressAndVibratingAreLoggedWithoutControlCharacters) {
  Log log;
  DesktopDevice device(log);
  // The newline and the escape byte each become one '?'; the printable "[2J" stays, so the log
  // keeps to one line.
  device.OpenUrl("https://example.org/\n\x1b[2J");
  device.Vibrate();
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "open address: https://example.org/??[2J");
  EXPECT_EQ(log.lines()[1].text, "vibrate");
}

// The clip lasts far longer than the single 1/60 s step, so its voice is still playing when the
// device is checked.
std::shared_ptr<AudioClip> SecondOfSound(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = 1.0f;
  clip->samples.assign(44100, 0.1f);
  return clip;
}

// The last argument of setenv, 0, keeps a driver that the caller has already chosen. It must run
// before Open, as OpenAL Soft reads the variable when it starts up.
std::unique_ptr<AudioDevice> OpenDevice(std::string& error) {
  // Without a sound card OpenAL's silent output still runs every source.
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  return AudioDevice::Open(error);
}

TEST(AudioDeviceTest, MixerVoicesPlayWithTheirSourcesVolumePitchAndLoop) {
  std::string error;
  std::unique_ptr<AudioDevice> device = OpenDevice(error);
  if (!device) GTEST_SKIP() << error;
  World world;
  auto clip = SecondOfSound("Waves");
  GameObject* object = world.CreateObject("Ambience");
  auto* source = object->AddComponent<AudioSource>();
  // With play-on-awake off, the explicit Play is the one start, so exactly one voice is expected.
  source->SetPlayOnAwake(false);
  source->SetClip(clip);
  source->SetVolume(0.4f);
  source->SetPitch(1.5f);
  source->SetLoop(true);
  source->Play();
  world.Step(1.0f / 60.0f);
  device->Update(world);
  ASSERT_EQ(device->playingVoices(), 1);
  const AudioMixer::Voice& voice = AudioMixer::Of(world).voices().front();
  float gain = 0, pitch = 0;
  // Starts as the opposite of the expected value, so a true below must come from the device.
  bool looping = false;
  ASSERT_TRUE(device->VoiceSettings(voice.id, gain, pitch, looping));
  EXPECT_NEAR(gain, 0.4f, 1e-4f);
  EXPECT_NEAR(pitch, 1.5f, 1e-4f);
  EXPECT_TRUE(looping);
  source->Stop();
  // No World step lies between Stop and this call: Update alone must end the voice.
  device->Update(world);
  EXPECT_EQ(device->playingVoices(), 0);
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

TEST(AudioDeviceTest, OneShotsPlayAtTheirShareAndClipsWithoutSamplesStaySilent) {
  std::string error;
  std::unique_ptr<AudioDevice> device = OpenDevice(error);
  if (!device) GTEST_SKIP() << error;
  World world;
  GameObject* object = world.CreateObject("Gun");
  auto* source = object->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetVolume(0.8f);
  // The share multiplies the source's volume: 0.8 * 0.5 = 0.4, the gain expected below.
  source->PlayOneShot(SecondOfSound("Shot"), 0.5f);
  // This clip has a name and a length but no samples, so the device must not count a voice for it.
  source->PlayOneShot(std::make_shared<AudioClip>(AudioClip{"NotYetMade", 1.0f}), 1.0f);
  world.Step(1.0f / 60.0f);
  device->Update(world);
  ASSERT_EQ(device->playingVoices(), 1);
  float gain = 0, pitch = 0;
  bool looping = true;
  ASSERT_TRUE(
      device->VoiceSettings(AudioMixer::Of(world).voices().front().id, gain, pitch, looping));
  EXPECT_NEAR(gain, 0.4f, 1e-4f);
  EXPECT_FALSE(looping);
}

}  // namespace
}  // namespace bs
