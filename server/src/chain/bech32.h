#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::server::chain {

/// A segregated-witness output: version 0 (bech32) or 1–16 (bech32m) and its program.
struct WitnessProgram {
    int version;
    std::vector<unsigned char> program;
};

/// The address of a witness program under the human-readable part `hrp` ("bc", "tb",
/// "bcrt"), lowercase.
std::string encode_segwit_address(std::string_view hrp, const WitnessProgram& witness);

/// Reads a segwit address whose human-readable part is `hrp`: checksum (bech32 for version
/// 0, bech32m above), case (all lower or all upper), length, version and program size are
/// all checked; nullopt for anything else.
std::optional<WitnessProgram> decode_segwit_address(std::string_view hrp, std::string_view address);

}  // namespace tolvane::server::chain
