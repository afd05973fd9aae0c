/*
 * Checks MD5, Base64 and AES-256-CBC against published answers, and checks that bad input is
 * refused instead of giving wrong bytes. Hex and FromHex turn binary data into text and back, so
 * that vectors can be written and failures read as hex. Decoding and cipher runs return an
 * optional, which the tests check before they use the bytes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/crypto/crypto.h"

namespace bs::crypto {
namespace {

// Writes two lower-case digits for each byte, high half first, so 0x0a becomes "0a". The expected
// strings are lower case too, because the comparison is plain text.
std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0x0f]);
  }
  return text;
}

// Reads two digits at a time. A last unpaired digit is ignored, and std::stoi throws if a pair
// does not start with a hex digit, so this is only fit for the constants in these tests.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

struct Md5Case {
  std::string_view message;
  std::string_view digest;
};

// GoogleTest finds this by argument-dependent lookup and shows the message in place of the raw
// bytes of the struct.
void PrintTo(const Md5Case& c, std::ostream* os) {
  *os << testing::PrintToString(c.message);
}

class Md5KnownAnswers : public testing::TestWithParam<Md5Case> {};

TEST_P(Md5KnownAnswers, DigestMatchesTheReferenceSuite) {
  EXPECT_EQ(Hex(Md5(ToBytes(GetParam().message))), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5KnownAnswers,
    testing::Values(
        Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
        Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
        Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                "d174ab98d277d9f5a5611c2c9f419d9f"},
        Md5Case{"1234567890123456789012345678901234567890123456789012345678901234567890123456"
                "7890",
                "57edf4a22be3c955ac49da2e2107b67a"}));

struct Base64Case {
  std::string_view plain;
  std::string_view encoded;
};

void PrintTo(const Base64Case& c, std::ostream* os) {
  *os << testing::PrintToString(c.plain) << " as " << testing::PrintToString(c.encoded);
}

class Base64KnownAnswers : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64KnownAnswers, EncodesAndDecodesTheReferenceVectors) {
  EXPECT_EQ(Base64Encode(ToBytes(GetParam().plain)), GetParam().encoded);
  const std::optional<Bytes> decoded = Base64Decode(GetParam().encoded);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(ToText(*decoded), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64KnownAnswers,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                         Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                         Base64Case{"foob", "Zm9vYg=="},
                                         Base64Case{"fooba", "Zm9vYmE="},
                                         Base64Case{"foobar", "Zm9vYmFy"}));

// The 24 bits split into the six-bit values 62, 63, 62, 63, which are the two symbols where the
// standard alphabet differs from the URL one. The latter would give "-_-_".
TEST(Base64, UsesTheStandardAlphabetForHighBytes) {
  const Bytes bytes = {0xfb, 0xff, 0xbf};
  EXPECT_EQ(Base64Encode(bytes), "+/+/");
}

class Base64Malformed : public testing::TestWithParam<std::string_view> {};

TEST_P(Base64Malformed, IsRejected) {
  EXPECT_FALSE(Base64Decode(GetParam()).has_value());
}

// Covers missing, misplaced and surplus padding, characters outside the alphabet, the URL
// alphabet, and white space, including a trailing line break. The decoder must skip none of these.
INSTANTIATE_TEST_SUITE_P(NotBase64, Base64Malformed,
                         testing::Values("Zg=", "Zg", "Zm9vY", "Zg=a", "Z===", "=Zg=", "Zm9v!A==",
                                         "Zm 9v", "Zm9v\n", "Zm9v-_==", "Zm9vYmFy===="));

// The 64 digits give 32 bytes, exactly the size of the key. std::copy does not check the
// destination, so a longer string would write past its end.
const Aes256Key kNistKey = [] {
  Aes256Key key{};
  const Bytes bytes = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}();
const AesIv kNistIv = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr std::string_view kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
constexpr std::string_view kNistCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

// The text is 64 bytes, already four whole blocks, yet padding is still added as a fifth block,
// giving 80 bytes. The published cipher text covers only the first 64, so the padding block is
// compared on its own.
TEST(Aes256Cbc, MatchesTheNistVectorAndAddsOnePaddingBlock) {
  const CipherTransform encryptor(CipherTransform::Direction::kEncrypt, kNistKey, kNistIv);
  const std::optional<Bytes> cipher = encryptor.Run(FromHex(kNistPlain));
  ASSERT_TRUE(cipher.has_value());
  ASSERT_EQ(cipher->size(), 80u);
  EXPECT_EQ(Hex(std::span(*cipher).first(64)), kNistCipher);
  EXPECT_EQ(Hex(std::span(*cipher).last(16)), "3f461796d6b0d6b2e0c2a72b4d80e644");

  const CipherTransform decryptor(CipherTransform::Direction::kDecrypt, kNistKey, kNistIv);
  const std::optional<Bytes> plain = decryptor.Run(*cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(Hex(*plain), kNistPlain);
}

// A transform must not carry its chaining state from one Run to the next. If it did, the second
// cipher text would depend on the first. The nine bytes of the word fill up to one block of 16.
TEST(Aes256Cbc, OneTransformServesManyMessagesEachFromTheIv) {
  const CipherTransform encryptor(CipherTransform::Direction::kEncrypt, kNistKey, kNistIv);
  const std::optional<Bytes> first = encryptor.Run(ToBytes("Broadside"));
  const std::optional<Bytes> second = encryptor.Run(ToBytes("Broadside"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Hex(*first), "3ad6782be3e7a9bed75f09b137ac1ce2");
  EXPECT_EQ(*first, *second);
}

TEST(Aes256Cbc, EmptyTextEncryptsToOneBlockOfPadding) {
  const CipherTransform encryptor(CipherTransform::Direction::kEncrypt, kNistKey, kNistIv);
  const CipherTransform decryptor(CipherTransform::Direction::kDecrypt, kNistKey, kNistIv);
  const std::optional<Bytes> cipher = encryptor.Run({});
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(cipher->size(), 16u);
  const std::optional<Bytes> plain = decryptor.Run(*cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_TRUE(plain->empty());
}

TEST(Aes256Cbc, CipherTextThatDoesNotDecryptGivesNothing) {
  const CipherTransform decryptor(CipherTransform::Direction::kDecrypt, kNistKey, kNistIv);
  // Not whole blocks, and whole blocks whose last block unpads to garbage.
  EXPECT_FALSE(decryptor.Run(FromHex("00112233")).has_value());
  // These 64 bytes lack the padding block. Their plain text ends in 0x37 0x10: the last byte alone
  // could pass as a length of 16, but the byte before it is not 0x10, so the padding as a whole is
  // wrong.
  EXPECT_FALSE(decryptor.Run(FromHex(kNistCipher)).has_value());
  // No input is different from empty text, which encrypts to a full block, so zero bytes of cipher
  // text cannot be valid.
  EXPECT_FALSE(decryptor.Run({}).has_value());
}

}  // namespace
}  // namespace bs::crypto
