/*
 * Keeps sessions and their rotating refresh tokens in the sessions and refresh_tokens tables.
 * start creates a session with its first token. refresh revokes a presented live token, stores a
 * fresh one and seals the fresh token under a key derived from the old one. A client retrying
 * shortly after with the old token can then follow the chain of sealed successors to the live
 * token. Rows hold only SHA-256 digests of tokens, so a successor's text can be recovered only by
 * whoever presents its parent.
 */
#include "server/src/auth/session_store.h"

#include <sodium.h>

#include <array>
#include <optional>

#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::auth::sessions {

namespace {

// How far a chain of quick retries is followed before it counts as abuse.
constexpr int kMaxSuccessorHops = 32;

// The parts of a refresh_tokens row that refresh needs: revoked_at stays empty while the token is
// live, and child_sealed is written only when rotation revokes it.
struct TokenRow {
    std::string session_id;
    std::optional<std::int64_t> revoked_at;
    std::string child_sealed;
};

using SealKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Only whoever presents a token can derive the key that opens its successor.
SealKey seal_key(std::string_view token) {
    // The context is used as the hash key, so this derived key differs from a plain hash of the
    // same token.
    static constexpr std::string_view kContext = "tolvane refresh token successor";
    SealKey key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), reinterpret_cast<const unsigned char*>(kContext.data()),
                       kContext.size());
    return key;
}

std::string seal(std::string_view child, std::string_view parent) {
    // Layout: random nonce, then MAC, then the encrypted child, making the sealed value 40 bytes
    // longer than the child.
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + child.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    const auto key = seal_key(parent);
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(child.data()), child.size(), bytes,
                          key.data());
    return out;
}

std::optional<std::string> open_sealed(std::string_view sealed, std::string_view parent) {
    constexpr auto kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A value no longer than the overhead, such as the empty one of a token never rotated, cannot
    // hold a child and is refused without decrypting.
    if (sealed.size() <= kOverhead) return std::nullopt;
    std::string child(sealed.size() - kOverhead, '\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    const auto key = seal_key(parent);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(child.data()),
                                   bytes + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, bytes,
                                   key.data()) != 0) {
        return std::nullopt;
    }
    return child;
}

std::optional<TokenRow> find_token(db::Connection& c, std::string_view token) {
    auto& s = c.prepare(
        "SELECT session_id, revoked_at, child_sealed FROM refresh_tokens WHERE token_digest = ?1");
    s.bind(1, sha256_hex(token));
    if (!s.step()) return std::nullopt;
    TokenRow row{s.text(0), std::nullopt, s.blob(2)};
    if (!s.is_null(1)) row.revoked_at = s.integer(1);
    // The statement belongs to the connection and is run again by the next lookup, such as each
    // hop of the retry chain, so it is reset before returning.
    s.reset();
    return row;
}

void insert_token(db::Connection& c, std::string_view session_id, std::string_view token,
                  std::int64_t now) {
    c.prepare(
         "INSERT INTO refresh_tokens (token_digest, session_id, created_at) VALUES (?1, ?2, ?3)")
        .bind(1, sha256_hex(token))
        .bind(2, session_id)
        .bind(3, now)
        .run();
}

SessionGrant grant_for(db::Connection& c, std::string_view session_id, std::string token) {
    auto& s = c.prepare("SELECT user_id, signed_in_at FROM sessions WHERE id = ?1");
    s.bind(1, session_id);
    s.step();  // the foreign key guarantees the session of a stored token
    SessionGrant grant{std::string(session_id), s.text(0), std::move(token), s.integer(1)};
    s.reset();
    return grant;
}

}  // namespace

SessionGrant start(db::Connection& c, std::string_view user_id, std::int64_t now) {
    // signed_in_at is whole seconds taken from the microsecond now, and grant_for later reads the
    // same stored value back.
    SessionGrant grant{random_uuid(), std::string(user_id), random_token(kRefreshTokenLength),
                       now / 1'000'000};
    c.prepare("INSERT INTO sessions (id, user_id, signed_in_at, created_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, grant.session_id)
        .bind(2, user_id)
        .bind(3, grant.signed_in_at)
        .bind(4, table_timestamp(now))
        .run();
    // The session row is inserted first so the token's session_id refers to an existing session.
    insert_token(c, grant.session_id, grant.refresh_token, now);
    return grant;
}

std::variant<SessionGrant, RefreshFault> refresh(db::Connection& c, std::string_view token,
                                                 std::int64_t now, std::int64_t reuse_micros) {
    auto row = find_token(c, token);
    if (!row) return RefreshFault::not_found;

    if (!row->revoked_at) {
        auto next = random_token(kRefreshTokenLength);
        // The successor is stored and the old token revoked within the caller's write transaction.
        insert_token(c, row->session_id, next, now);
        c.prepare(
             "UPDATE refresh_tokens SET revoked_at = ?2, child_sealed = ?3 WHERE token_digest = ?1")
            .bind(1, sha256_hex(token))
            .bind(2, now)
            .bind_blob(3, seal(next, token))
            .run();
        return grant_for(c, row->session_id, std::move(next));
    }

    // Copied because row is overwritten while the chain is followed.
    const auto session_id = row->session_id;
    // Example: with reuse_micros of 10 s, a token revoked at t and presented again at t+3 s is
    // followed forward, while the same token at t+12 s ends the session.
    if (now - *row->revoked_at < reuse_micros) {
        // Follow the successors to the token that is current now.
        std::string current(token);
        // Each hop opens the current token's sealed child with a key from the current token. The
        // loop stops at a live row, a missing row, a child that cannot be opened, or after 32
        // hops.
        for (int hop = 0; hop < kMaxSuccessorHops && row && row->revoked_at; ++hop) {
            auto child = open_sealed(row->child_sealed, current);
            if (!child) break;
            current = std::move(*child);
            row = find_token(c, current);
        }
        // Only reaching a live token succeeds; a broken chain or the hop limit falls through to
        // ending the session.
        if (row && !row->revoked_at) return grant_for(c, row->session_id, std::move(current));
    }

    // Reuse outside the window, or a chain that leads to no live token, ends the whole session.
    end(c, session_id);
    return RefreshFault::already_used;
}

bool exists(db::Connection& c, std::string_view session_id) {
    auto& s = c.prepare("SELECT 1 FROM sessions WHERE id = ?1");
    s.bind(1, session_id);
    const bool found = s.step();
    s.reset();
    return found;
}

void end(db::Connection& c, std::string_view session_id) {
    c.prepare("DELETE FROM sessions WHERE id = ?1").bind(1, session_id).run();
}

void end_all(db::Connection& c, std::string_view user_id) {
    c.prepare("DELETE FROM sessions WHERE user_id = ?1").bind(1, user_id).run();
}

// Only the session with id keep survives; a keep that is not one of the user's sessions ends all
// of them.
void end_others(db::Connection& c, std::string_view user_id, std::string_view keep) {
    c.prepare("DELETE FROM sessions WHERE user_id = ?1 AND id <> ?2")
        .bind(1, user_id)
        .bind(2, keep)
        .run();
}

}  // namespace tolvane::server::auth::sessions
