/*
 * Checks the chain helpers against fixed vectors: Bech32 and bech32m segwit addresses,
 * key-to-address derivation for both chains, private-key export and import, EIP-55 checksums,
 * recipient-address checks, and exact amount parsing and formatting. Where a result should
 * round-trip, the test feeds the output back in and compares it with the start, for example by
 * re-encoding a decoded address or importing an exported key.
 */
#include <gtest/gtest.h>

#include "server/src/chain/addresses.h"
#include "server/src/chain/amount.h"
#include "server/src/chain/bech32.h"
#include "server/src/chain/key_export.h"

namespace tolvane::server::chain {
namespace {

// Hex of a byte vector, produced through the string_view overload of to_hex.
std::string hex_of(const std::vector<unsigned char>& bytes) {
    return to_hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Turns hex text into raw bytes two digits at a time; the input must have an even number of
// digits.
std::string raw(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

TEST(Bech32, ReadsThePublishedValidAddresses) {
    struct Case {
        const char* hrp;
        const char* address;
        int version;
        const char* program;
    };
    const std::vector<Case> cases{
        {"bc", "BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7KV8F3T4", 0,
         "751e76e8199196d454941c45d1b3a323f1433bd6"},
        {"tb", "tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sl5k7", 0,
         "1863143c14c5166804bd19203356da136c985678cd4d27a1b8c6329604903262"},
        {"tb", "tb1qqqqqp399et2xygdj5xreqhjjvcmzhxw4aywxecjdzew6hylgvsesrxh6hy", 0,
         "000000c4a5cad46221b2a187905e5266362b99d5e91c6ce24d165dab93e86433"},
        {"bc", "bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqzk5jj0", 1,
         "79be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"},
    };
    // Each address is decoded, checked for witness version and program, and re-encoded. The
    // encoder's output is compared with the lowercased input, so upper-case input round-trips to
    // lower case.
    for (const auto& c : cases) {
        const auto decoded = decode_segwit_address(c.hrp, c.address);
        ASSERT_TRUE(decoded) << c.address;
        EXPECT_EQ(decoded->version, c.version) << c.address;
        EXPECT_EQ(hex_of(decoded->program), c.program) << c.address;
        std::string lower = c.address;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(encode_segwit_address(c.hrp, *decoded), lower) << c.address;
    }
}

TEST(Bech32, RefusesThePublishedInvalidAddresses) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"bc", "tc1qw508d6qejxtdg4y5r3zarvary0c5xw7kg3g4ty"},  // other human-readable part
        {"bc", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t5"},  // checksum
        {"bc", "BC13W508D6QEJXTDG4Y5R3ZARVARY0C5XW7KN40WF2"},  // witness version 17
        {"bc", "bc1rw5uspcuh"},                                // program too short
        {"bc",
         "bc10w508d6qejxtdg4y5r3zarvary0c5xw7kw508d6qejxtdg4y5r3zarvary0c5xw7kw5rljs90"},  // too
                                                                                           // long
        {"tb", "tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sL5k7"},  // mixed case
        {"bc", "bc1gmk9yu"},                                                       // empty data
        // Version 1 with the original bech32 checksum: valid before bech32m, refused now.
        {"bc", "bc1pw508d6qejxtdg4y5r3zarvary0c5xw7kw508d6qejxtdg4y5r3zarvary0c5xw7k7grplx"},
    };
    // Each address must fail to decode under the human-readable part listed next to it.
    for (const auto& [hrp, address] : cases)
        EXPECT_FALSE(decode_segwit_address(hrp, address)) << address;
}

TEST(Keys, DeriveThePublishedAddressesAndImportForms) {
    // The private key 1: its public key is the generator, whose key hash is BIP-173's example.
    const auto one = PrivateKey::from_bytes(raw(std::string(63, '0') + "1"));
    ASSERT_TRUE(one);
    EXPECT_EQ(to_hex(one->compressed_public_key()),
              "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");
    EXPECT_EQ(address_of(*one, Chain::bitcoin, BitcoinNetwork::mainnet),
              "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4");
    EXPECT_EQ(address_of(*one, Chain::ethereum, BitcoinNetwork::mainnet),
              "0x7E5F4552091A69125d5DfCb7b8C2659029395Bdf");
    EXPECT_EQ(export_private_key(*one, Chain::bitcoin, BitcoinNetwork::mainnet).str(),
              "KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWn");

    // BIP-84, first receiving address of the test mnemonic's account 0.
    const auto bip84 = import_private_key("KyZnFRZdgy69taifeSjiDj86B4jO07MPBF1m9nsFo6sydl9YAe7i",
                                          Chain::bitcoin, BitcoinNetwork::mainnet);
    ASSERT_TRUE(bip84);
    EXPECT_EQ(to_hex(bip84->compressed_public_key()),
              "0330d54fd0dd420a6e5f8d3624f5f3482cae350f79d5f0753bf5beef9c2d91af3c");
    EXPECT_EQ(address_of(*bip84, Chain::bitcoin, BitcoinNetwork::mainnet),
              "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu");

    // An Ethereum key imports from 0x-prefixed hex and exports back in the same form.
    const auto eth =
        import_private_key("0x41722a621b64a7d76e3b1e1648d6c78fd7457b50260fd9d158f37c8ffd9ebfb4",
                           Chain::ethereum, BitcoinNetwork::regtest);
    ASSERT_TRUE(eth);
    EXPECT_EQ(address_of(*eth, Chain::ethereum, BitcoinNetwork::regtest),
              "0x2c7536E3605D9C16a7a3D7b1898e529396a65c23");
    EXPECT_EQ(export_private_key(*eth, Chain::ethereum, BitcoinNetwork::regtest).str(),
              "0x41722a621b64a7d76e3b1e1648d6c78fd7457b50260fd9d158f37c8ffd9ebfb4");
}

TEST(Keys, ExportedKeysImportBackOnlyInTheirOwnForm) {
    const auto key = PrivateKey::generate();
    // On each network the WIF export must start with K or L on mainnet and with c otherwise.
    // Importing it back must give the same public key.
    for (const auto network :
         {BitcoinNetwork::mainnet, BitcoinNetwork::testnet, BitcoinNetwork::regtest}) {
        const auto wif = export_private_key(key, Chain::bitcoin, network);
        const char first = wif.str()[0];
        EXPECT_TRUE(network == BitcoinNetwork::mainnet ? first == 'K' || first == 'L'
                                                       : first == 'c')
            << wif.str();
        const auto back = import_private_key(wif.str(), Chain::bitcoin, network);
        ASSERT_TRUE(back);
        EXPECT_EQ(to_hex(back->compressed_public_key()), to_hex(key.compressed_public_key()));
    }
    const auto wif = export_private_key(key, Chain::bitcoin, BitcoinNetwork::mainnet).str();
    std::string changed = wif;
    // Changing one character breaks the WIF checksum, so import fails.
    changed[10] = changed[10] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(import_private_key(changed, Chain::bitcoin, BitcoinNetwork::mainnet))
        << "checksum";
    // A mainnet WIF imported for testnet is refused because its network prefix does not match.
    EXPECT_FALSE(import_private_key(wif, Chain::bitcoin, BitcoinNetwork::testnet))
        << "network prefix";
    EXPECT_FALSE(
        import_private_key("0x" + std::string(64, '0'), Chain::ethereum, BitcoinNetwork::regtest))
        << "zero key";
    // from_bytes refuses the value labelled n, just as import refuses the zero key.
    EXPECT_FALSE(PrivateKey::from_bytes(
        raw("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141")))
        << "n";
}

TEST(Eip55, ChecksumsThePublishedExamples) {
    for (const auto* address : {"0x52908400098527886E0F7030069857D2E4169EE7",
                                "0x8617E340B3D01FA5F11F306F4090FD50E238070D",
                                "0xde709f2102306220921060314715629080e2fb77",
                                "0x27b1fdb04752bbc536007a920d24acb045561c26",
                                "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed",
                                "0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
                                "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB",
                                "0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb"}) {
        // Lowercasing each published address and passing its 40 hex digits, without 0x, to eip55
        // must restore the original letter case, with the 0x prefix.
        std::string lower(address);
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(eip55(std::string_view(lower).substr(2)), address);
        // ledger_address accepts every listed form, including those whose checksum comes out all
        // upper case or all lower case.
        EXPECT_TRUE(ledger_address(Chain::ethereum, address, BitcoinNetwork::regtest).ok())
            << address;
    }
    EXPECT_EQ(to_hex(keccak256("")),
              "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
}

TEST(Addresses, RecipientChecksNameWhatIsWrong) {
    struct Case {
        Chain chain;
        const char* text;
        const char* result;  // ledger form, or a part of the refusal
    };
    // Ethereum text is accepted when it is all lowercase or carries a correct mixed-case checksum,
    // and is returned lowercased. An all-uppercase spelling is checked like mixed case and fails
    // for this address.
    const std::vector<Case> cases{
        {Chain::ethereum, "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed",
         "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed"},
        {Chain::ethereum, "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed",
         "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed"},
        {Chain::ethereum, "0x5AAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "checksum"},
        {Chain::ethereum, "0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED", "checksum"},
        {Chain::ethereum, "5aaeb6053f3e94c9b9a09f33669435e7ef1beaed", "40 hex digits"},
        {Chain::ethereum, "0x5aaeb6053f3e94c9b9a09f33669435e7ef1bea", "40 hex digits"},
        {Chain::bitcoin, "bcrt1qw508d6qejxtdg4y5r3zarvary0c5xw7kygt080",
         "bcrt1qw508d6qejxtdg4y5r3zarvary0c5xw7kygt080"},
        {Chain::bitcoin, "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", "belongs to mainnet"},
        {Chain::bitcoin, "bcrt1qw508d6qejxtdg4y5r3zarvary0c5xw7kygt081", "valid checksum"},
        {Chain::bitcoin, "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed", "bech32"},
    };
    for (const auto& c : cases) {
        // With regtest only bcrt addresses pass for bitcoin. An ok result is compared with the
        // expected ledger form, and a refusal is checked by searching its message for the expected
        // part.
        const auto result = ledger_address(c.chain, c.text, BitcoinNetwork::regtest);
        if (result.ok()) {
            EXPECT_EQ(result.value(), c.result) << c.text;
        } else {
            EXPECT_NE(result.error().find(c.result), std::string::npos)
                << c.text << ": " << result.error();
        }
    }
}

TEST(Amounts, AreReadAndWrittenExactly) {
    struct Case {
        const char* text;
        int decimals;
        std::variant<Units, AmountFault> expected;
    };
    // 10^18, the scale for 18 decimals.
    const Units wei_in_ether = 1'000'000'000'000'000'000ULL;
    // Example: "0.5" at 8 decimals is 0.5 × 10^8 = 50'000'000 units, and "1e-8" shows that
    // exponent notation is read. Nine decimal places do not fit in 8 and are refused rather than
    // rounded. 1e30 at 18 decimals would be 10^48, above the 128-bit maximum of about 3.4 × 10^38.
    const std::vector<Case> cases{
        {"0.5", 8, Units{50'000'000}},
        {"1e-8", 8, Units{1}},
        {"21000000", 8, Units{2'100'000'000'000'000}},
        {"0.1", 18, Units{100'000'000'000'000'000}},
        {"123456789.000000000000000001", 18, Units{123'456'789} * wei_in_ether + 1},
        {"0.000000001", 8, AmountFault::too_many_decimals},
        {"0", 8, AmountFault::not_positive},
        {"-1", 8, AmountFault::not_positive},
        {"NaN", 8, AmountFault::not_a_number},
        {"1e30", 18, AmountFault::too_large},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_amount(c.text, c.decimals), c.expected) << c.text;
    // Trailing zeros are dropped: 150'000'000 at 8 decimals prints 1.5, and zero prints 0 with no
    // point.
    EXPECT_EQ(format_amount(150'000'000, 8), "1.5");
    EXPECT_EQ(format_amount(0, 18), "0");
    EXPECT_EQ(format_amount(1, 18), "0.000000000000000001");
    EXPECT_EQ(format_amount(Units{123'456'789} * wei_in_ether + 1, 18),
              "123456789.000000000000000001");
    const auto largest = ~Units{0};  // 2^128 - 1, 39 digits
    // The largest 128-bit value must survive the trip to text and back, while one more than it is
    // refused as overflow.
    EXPECT_EQ(units_from_text(units_text(largest)), largest);
    EXPECT_EQ(units_from_text("340282366920938463463374607431768211456"), std::nullopt) << "2^128";
    // Text containing a non-digit is refused.
    EXPECT_EQ(units_from_text("12a"), std::nullopt);
}

}  // namespace
}  // namespace tolvane::server::chain
