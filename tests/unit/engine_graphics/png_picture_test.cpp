/*
 * Encodes a tiny picture in memory and checks that decoding turns it into a texture with its rows
 * flipped, that bad bytes are refused with a stated reason, and that registering is done once per
 * name. SmallPng supplies a valid picture, and HeaderOnly supplies claims of a size with no pixels
 * behind them.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/png_picture.h"
#include "engine/graphics/texture_registry.h"

namespace bs {
namespace {

// A PNG of 2 x 3 pixels whose every pixel is its own colour: red rises to the right, green
// downwards, as a picture is written from its top row.
std::vector<std::uint8_t> SmallPng() {
  std::vector<std::uint8_t> pixels;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(100 * column),
                                   static_cast<std::uint8_t>(100 * row), 50, 255});
    }
  }
  std::vector<std::uint8_t> file;
  // The encoder hands its output to the callback, which appends to the vector passed as context.
  // The last argument is the length of a row in bytes, 2 pixels of 4.
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(out)->insert(
            static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes, bytes + size);
      },
      &file, 2, 3, 4, pixels.data(), 2 * 4);
  return file;
}

// The signature and a header claiming a picture of that size, nothing after it.
std::vector<std::uint8_t> HeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t side : {width, height}) {
    // PNG stores numbers with the highest byte first: 5000, or 0x1388, becomes 0, 0, 0x13, 0x88.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back((side >> shift) & 0xff);
  }
  file.insert(file.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return file;
}

TEST(PngPicture, APictureBecomesATextureWithItsTopRowLast) {
  std::string error;
  const TextureHandle texture = png_picture::Decode("tiles", SmallPng(), error);
  ASSERT_NE(texture, nullptr) << error;
  EXPECT_EQ(texture->name, "tiles");
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->height, 3);
  // Four bytes per pixel make 24. This must hold before the slices below are taken from both ends.
  ASSERT_EQ(texture->rgba.size(), 2u * 3u * 4u);
  // The texture's first pixel is the picture's bottom-left one, its last the top-right one.
  EXPECT_EQ(std::vector<std::uint8_t>(texture->rgba.begin(), texture->rgba.begin() + 4),
            (std::vector<std::uint8_t>{0, 200, 50, 255}));
  // The top-right pixel is column 1, row 0, hence red 100 and green 0; the bottom-left one is
  // column 0, row 2, hence green 200.
  EXPECT_EQ(std::vector<std::uint8_t>(texture->rgba.end() - 4, texture->rgba.end()),
            (std::vector<std::uint8_t>{100, 0, 50, 255}));
}

TEST(PngPicture, BytesThatAreNoPictureOrTooLargeAreRefusedWithTheReason) {
  std::vector<std::uint8_t> torn = SmallPng();
  // Half of the file still has the full signature, so it is recognised as a PNG and fails later,
  // in decoding.
  torn.resize(torn.size() / 2);
  const std::string text = "not a picture at all";
  // The reason is looked for inside the message. The huge picture has no pixel data either, yet
  // must be refused for its size, so the size is checked before the pixels are decoded. One side
  // over 4096 is enough.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } kCases[] = {
      {"nothing", {}, "not a PNG file"},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "not a PNG file"},
      {"torn", torn, "unreadable PNG"},
      {"huge", HeaderOnly(5000, 10), "at most 4096 on a side"},
      {"empty", HeaderOnly(0, 0), "unreadable PNG"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_EQ(png_picture::Decode(c.what, c.bytes, error), nullptr) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PngPicture, RegisteringDecodesOnceAndABadFileRegistersNothing) {
  World world;
  std::string error;
  const TextureHandle first = png_picture::Register(world, "tiles", SmallPng(), error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(TextureRegistry::Of(world).Find("tiles"), first);
  // Empty bytes cannot be decoded, so getting the first texture back shows that the name is looked
  // up before the bytes are read.
  EXPECT_EQ(png_picture::Register(world, "tiles", {}, error), first) << "already there";

  // The size is acceptable but the pixels are missing, and the failure must leave the name free.
  EXPECT_EQ(png_picture::Register(world, "torn", HeaderOnly(2, 3), error), nullptr);
  EXPECT_EQ(TextureRegistry::Of(world).Find("torn"), nullptr);
}

}  // namespace
}  // namespace bs
