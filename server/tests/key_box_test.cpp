/*
 * Exercises KeyBox, which seals a 32-byte key under a hex key-encryption key with the wallet id as
 * extra input. A round trip must give the key back, and each seal must use a fresh 12-byte nonce
 * and give 48 bytes of ciphertext without the plain key in it. Any changed byte, another wallet
 * id, another key-encryption key or a truncated ciphertext must make open fail and leave its
 * output zeroed.
 */
#include "server/src/crypto/key_box.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolvane::server::crypto {
namespace {

// Sixty-four hex characters, the form the constructor accepts; "not hex" at the end must throw.
const std::string kKek(64, 'a');
const std::string kWallet = "5b0a4c1e-9d1f-4e0e-8d8a-2f4f0a1b2c3d";

std::string bytes_of(const SecretBytes<32>& s) {
    return {reinterpret_cast<const char*>(s.data()), 32};
}

TEST(KeyBox, OpensWhatItSealedUnderTheSameWallet) {
    const KeyBox box(kKek);
    SecretBytes<32> key;
    // Values 1, 8, 15 … 218 are all non-zero and below 256, so the search for the plain bytes in
    // the ciphertext is meaningful.
    for (std::size_t i = 0; i < 32; ++i) key.data()[i] = static_cast<unsigned char>(i * 7 + 1);
    const auto sealed = box.seal(key, kWallet);
    EXPECT_EQ(sealed.nonce.size(), 12U);
    // The plain 32 bytes plus 16 more; the cases below call byte 47 a tag byte.
    EXPECT_EQ(sealed.ciphertext.size(), 48U);
    EXPECT_EQ(sealed.ciphertext.find(bytes_of(key)), std::string::npos);

    SecretBytes<32> opened;
    ASSERT_TRUE(box.open(sealed, kWallet, opened));
    EXPECT_EQ(bytes_of(opened), bytes_of(key));

    const auto again = box.seal(key, kWallet);
    // Sealing the same key twice must give a new nonce and so a different ciphertext.
    EXPECT_NE(again.nonce, sealed.nonce);
    EXPECT_NE(again.ciphertext, sealed.ciphertext);
}

TEST(KeyBox, RefusesAnyChangedByte) {
    const KeyBox box(kKek);
    SecretBytes<32> key;
    key.data()[0] = 1;
    const auto sealed = box.seal(key, kWallet);
    struct Case {
        const char* name;
        SealedKey sealed;
        std::string wallet;
        std::string kek;
    };
    auto flipped = [](std::string s, std::size_t at) {
        s[at] = static_cast<char>(s[at] ^ 0x01);
        return s;
    };
    const std::vector<Case> cases{
        {"first ciphertext byte", {flipped(sealed.ciphertext, 0), sealed.nonce}, kWallet, kKek},
        {"last key byte", {flipped(sealed.ciphertext, 31), sealed.nonce}, kWallet, kKek},
        {"tag byte", {flipped(sealed.ciphertext, 47), sealed.nonce}, kWallet, kKek},
        {"nonce byte", {sealed.ciphertext, flipped(sealed.nonce, 5)}, kWallet, kKek},
        {"another wallet", sealed, "5b0a4c1e-9d1f-4e0e-8d8a-2f4f0a1b2c3e", kKek},
        {"another key-encryption key", sealed, kWallet, std::string(63, 'a') + "b"},
        {"truncated", {sealed.ciphertext.substr(0, 40), sealed.nonce}, kWallet, kKek},
    };
    for (const auto& c : cases) {
        SecretBytes<32> out;
        // `out` starts zeroed and must stay so, since a failed open may write nothing into it.
        EXPECT_FALSE(KeyBox(c.kek).open(c.sealed, c.wallet, out)) << c.name;
        EXPECT_EQ(bytes_of(out), std::string(32, '\0'))
            << c.name << ": nothing is written on failure";
    }
    EXPECT_THROW(KeyBox("not hex"), std::invalid_argument);
}

}  // namespace
}  // namespace tolvane::server::crypto
