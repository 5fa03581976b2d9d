/*
 * Wraps libsodium's argon2id string API. hash draws a fresh salt and encodes the configured cost
 * into its result. verify reads the cost back from that string, so hashes made under another cost
 * still verify.
 */
#include "server/src/auth/password_hasher.h"

#include <sodium.h>

#include <new>

namespace tolvane::server::auth {

HashCost HashCost::standard() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

std::string PasswordHasher::hash(std::string_view password) const {
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, password.data(), password.size(), cost_.ops,
                                   cost_.memory_bytes) != 0) {
        throw std::bad_alloc();
    }
    return out;
}

bool PasswordHasher::verify(std::string_view encoded, std::string_view password) {
    // The verify call needs a NUL-terminated string, which a string_view does not promise.
    const std::string terminated(encoded);
    return crypto_pwhash_argon2id_str_verify(terminated.c_str(), password.data(),
                                             password.size()) == 0;
}

}  // namespace tolvane::server::auth
