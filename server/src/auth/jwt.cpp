/*
 * Produces and checks compact HS256 tokens: header, claims and an HMAC-SHA256 over the first two,
 * each as unpadded base64url and joined by dots. sign always writes the same fixed header. verify
 * splits the token at exactly two dots, decodes each part and requires header and claims to be
 * JSON objects. Only then does it check the algorithm, the signature in constant time and the exp
 * claim, returning the first fault found.
 */
#include "server/src/auth/jwt.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sodium.h>

#include <array>
#include <optional>

#include "server/src/util/time_text.h"

namespace tolvane::server::auth {

namespace {

constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

std::string base64url(std::string_view bytes) {
    // sodium_base64_encoded_len counts the trailing NUL that sodium_bin2base64 writes, hence the
    // resize below.
    std::string out(sodium_base64_encoded_len(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), kVariant);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

std::optional<std::string> unbase64url(std::string_view text) {
    // Decoded bytes never outnumber the text, so its size bounds the buffer.
    std::string out(text.size(), '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, &end, kVariant) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(), &length);
    return {reinterpret_cast<const char*>(mac.data()), length};
}

std::optional<nlohmann::json> json_object(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // Parsing with exceptions off yields a discarded value instead of throwing on bad JSON.
    auto value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

}  // namespace

std::string Jwt::sign(const nlohmann::json& claims) const {
    const std::string signing_input =
        base64url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64url(claims.dump());
    return signing_input + "." + base64url(hmac_sha256(secret_, signing_input));
}

std::variant<nlohmann::json, JwtFault> Jwt::verify(std::string_view token) const {
    const auto first = token.find('.');
    // When there is no first dot, npos is passed on so the second search also gives npos.
    const auto second = token.find('.', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos ||
        token.find('.', second + 1) != std::string_view::npos) {
        return JwtFault::malformed;
    }
    const auto header = json_object(unbase64url(token.substr(0, first)));
    auto claims = json_object(unbase64url(token.substr(first + 1, second - first - 1)));
    const auto signature = unbase64url(token.substr(second + 1));
    if (!header || !claims || !signature) return JwtFault::malformed;
    // Any other algorithm, "none" included, is reported as a signature fault before any HMAC is
    // computed.
    if (header->value("alg", "") != "HS256") return JwtFault::bad_signature;

    // The MAC covers the text before the second dot exactly as sent, not a re-encoding of the
    // decoded parts.
    const auto expected = hmac_sha256(secret_, token.substr(0, second));
    if (signature->size() != expected.size() ||
        sodium_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        return JwtFault::bad_signature;
    }
    if (claims->contains("exp")) {
        const auto& exp = (*claims)["exp"];
        // An exp that is not a number counts as expired, and an exp equal to the current second
        // already fails, since it must lie strictly after now.
        if (!exp.is_number() || exp.get<double>() <= static_cast<double>(now_seconds())) {
            return JwtFault::expired;
        }
    }
    return std::move(*claims);
}

}  // namespace tolvane::server::auth
