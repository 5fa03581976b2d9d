/*
 * Encodes and decodes segwit addresses in bech32 (witness version 0) and bech32m (versions 1–16).
 * Both directions build the same checksum input, which is the expanded human-readable part
 * followed by 5-bit data values, and run it through polymod. Encoding appends six values that make
 * the result equal the version's constant, and decoding checks that it does. convert_bits regroups
 * 8-bit program bytes into 5-bit values and back, and all text uses kCharset, which has no '1', so
 * '1' can act as the separator.
 */
#include "server/src/chain/bech32.h"

#include <cctype>
#include <cstdint>

namespace tolvane::server::chain {

namespace {

constexpr std::string_view kCharset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr std::uint32_t kBech32Constant = 1;
constexpr std::uint32_t kBech32mConstant = 0x2bc830a3;
// Longest address text that decode accepts.
constexpr std::size_t kMaxLength = 90;

// chk starts at 1 and keeps 30 bits. The five bits shifted out at each step (top) choose which
// generator words are xored in.
std::uint32_t polymod(const std::vector<unsigned char>& values) {
    static constexpr std::uint32_t kGenerator[] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd,
                                                   0x2a1462b3};
    std::uint32_t chk = 1;
    for (const auto v : values) {
        const auto top = chk >> 25;
        chk = ((chk & 0x1ffffff) << 5) ^ v;
        for (int i = 0; i < 5; ++i) {
            if (((top >> i) & 1) != 0) chk ^= kGenerator[i];
        }
    }
    return chk;
}

// Each hrp character contributes its high bits (c >> 5), then a zero, then its low five bits, so
// the checksum covers the hrp too. For "bc" this gives {3, 3, 0, 2, 3}.
std::vector<unsigned char> expand_hrp(std::string_view hrp) {
    std::vector<unsigned char> out;
    for (const char c : hrp) out.push_back(static_cast<unsigned char>(c) >> 5);
    out.push_back(0);
    for (const char c : hrp) out.push_back(static_cast<unsigned char>(c) & 31);
    return out;
}

// Version 0 gets the bech32 constant and every other version the bech32m one.
std::uint32_t checksum_constant(int version) {
    return version == 0 ? kBech32Constant : kBech32mConstant;
}

// Regroups bits (8 → 5 when encoding, 5 → 8 when decoding); nullopt on leftover bits that
// a valid encoding cannot have.
std::optional<std::vector<unsigned char>> convert_bits(const std::vector<unsigned char>& in,
                                                       int from, int to, bool pad) {
    // acc collects the input bits and emits a `to`-bit group, masked by max, whenever enough bits
    // are held. With 8 → 5, one byte yields one value and leaves 3 bits waiting.
    std::vector<unsigned char> out;
    unsigned acc = 0;
    int bits = 0;
    const unsigned max = (1U << to) - 1;
    for (const auto value : in) {
        acc = (acc << from) | value;
        bits += from;
        while (bits >= to) {
            bits -= to;
            out.push_back(static_cast<unsigned char>((acc >> bits) & max));
        }
    }
    // With padding, leftover bits are shifted up into one last value: 20 bytes (160 bits) give
    // exactly 32 values, and 32 bytes (256 bits) give 51 plus one padded value. Without padding, a
    // leftover of `from` bits or more, or nonzero leftover bits, could not have come from a padded
    // encoding.
    if (pad) {
        if (bits > 0) out.push_back(static_cast<unsigned char>((acc << (to - bits)) & max));
    } else if (bits >= from || ((acc << (to - bits)) & max) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::string encode_segwit_address(std::string_view hrp, const WitnessProgram& witness) {
    std::vector<unsigned char> data{static_cast<unsigned char>(witness.version)};
    // With pad true, convert_bits has no path that returns nullopt.
    const auto program = *convert_bits(witness.program, 8, 5, true);
    data.insert(data.end(), program.begin(), program.end());

    auto values = expand_hrp(hrp);
    values.insert(values.end(), data.begin(), data.end());
    // Six zero values stand in for the checksum. The polymod result xored with the constant gives
    // the values that make the finished string check out.
    values.insert(values.end(), 6, 0);
    const auto mod = polymod(values) ^ checksum_constant(witness.version);
    // Checksum values are taken most significant first, with shifts 25, 20, …, 0.
    for (int i = 0; i < 6; ++i)
        data.push_back(static_cast<unsigned char>((mod >> (5 * (5 - i))) & 31));

    std::string out(hrp);
    out += '1';
    for (const auto d : data) out += kCharset[d];
    return out;
}

std::optional<WitnessProgram> decode_segwit_address(std::string_view hrp,
                                                    std::string_view address) {
    if (address.size() > kMaxLength) return std::nullopt;
    bool lower = false, upper = false;
    std::string text;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // Only printable ASCII from 33 to 126 is allowed. The text is lowercased while the cases
        // seen are recorded, and a mix of cases is refused.
        if (u < 33 || u > 126) return std::nullopt;
        lower = lower || std::islower(u) != 0;
        upper = upper || std::isupper(u) != 0;
        text += static_cast<char>(std::tolower(u));
    }
    if (lower && upper) return std::nullopt;
    // The last '1' is the separator, since the hrp may contain '1' but the data charset cannot. At
    // least six data characters must follow for the checksum.
    const auto separator = text.rfind('1');
    if (separator == std::string::npos || std::string_view(text).substr(0, separator) != hrp ||
        text.size() - separator - 1 < 6) {
        return std::nullopt;
    }
    std::vector<unsigned char> data;
    for (const char c : std::string_view(text).substr(separator + 1)) {
        const auto at = kCharset.find(c);
        if (at == std::string_view::npos) return std::nullopt;
        data.push_back(static_cast<unsigned char>(at));
    }
    if (data.size() < 7) return std::nullopt;  // a version and a checksum at least
    const int version = data[0];
    auto values = expand_hrp(hrp);
    values.insert(values.end(), data.begin(), data.end());
    // The version is the first data value and chooses which checksum constant must result.
    // Versions above 16 are refused.
    if (version > 16 || polymod(values) != checksum_constant(version)) return std::nullopt;

    // The payload is the data without the version in front and the six checksum values behind.
    const std::vector<unsigned char> payload(data.begin() + 1, data.end() - 6);
    auto program = convert_bits(payload, 5, 8, false);
    // Program sizes of 2–40 bytes are allowed, and version 0 allows only 20 or 32 bytes.
    if (!program || program->size() < 2 || program->size() > 40 ||
        (version == 0 && program->size() != 20 && program->size() != 32)) {
        return std::nullopt;
    }
    return WitnessProgram{version, std::move(*program)};
}

}  // namespace tolvane::server::chain
