/*
 * Creates wallets with a freshly generated key sealed under a key box, recovers that key when a
 * caller needs it, and writes or reads wallet rows in user_wallets. The wallet id is generated
 * before sealing because it is the sealing's associated data, and open_wallet_key passes that same
 * id back when opening. find converts the stored wallet_type text back to a chain.
 */
#include "server/src/wallet/wallet_store.h"

#include "server/src/chain/addresses.h"
#include "server/src/util/ascii_case.h"
#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::wallet {

WalletRecord create_wallet(const crypto::KeyBox& box, chain::Chain chain,
                           chain::BitcoinNetwork network, const std::string& user_id) {
    const auto key = chain::PrivateKey::generate();
    WalletRecord wallet{random_uuid(), user_id, chain, chain::address_of(key, chain, network), {}};
    wallet.sealed_key = box.seal(key.bytes(), wallet.id);
    return wallet;
}

std::optional<chain::PrivateKey> open_wallet_key(const crypto::KeyBox& box,
                                                 const WalletRecord& wallet,
                                                 chain::BitcoinNetwork network) {
    crypto::SecretBytes<32> raw;
    if (!box.open(wallet.sealed_key, wallet.id, raw)) return std::nullopt;
    auto key =
        chain::PrivateKey::from_bytes({reinterpret_cast<const char*>(raw.data()), raw.size()});
    // A key that opens but derives another address would sign for the wrong account.
    if (!key || chain::address_of(*key, wallet.chain, network) != wallet.address)
        return std::nullopt;
    return key;
}

namespace wallets {

void insert(db::Connection& c, const WalletRecord& wallet, std::int64_t now_micros) {
    // The chain is stored as its wallet_type text and the sealed key as two blobs, ciphertext and
    // nonce; find reads them back from the same columns. created_at is written in the +00:00 form.
    c.prepare(
         "INSERT INTO user_wallets (id, user_id, wallet_type, address, encrypted_private_key, "
         "key_nonce, "
         "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, wallet.id)
        .bind(2, wallet.user_id)
        .bind(3, chain::info(wallet.chain).wallet_type)
        .bind(4, wallet.address)
        .bind_blob(5, wallet.sealed_key.ciphertext)
        .bind_blob(6, wallet.sealed_key.nonce)
        .bind(7, table_timestamp(now_micros))
        .run();
}

std::optional<WalletRecord> find(db::Connection& c, std::string_view id) {
    // Text that is not a UUID is refused before any query runs. The id is lowercased because
    // random_uuid produces lowercase ids, so an uppercase spelling still matches.
    if (!is_uuid(id)) return std::nullopt;
    auto& s = c.prepare(
        "SELECT id, user_id, wallet_type, address, encrypted_private_key, key_nonce FROM "
        "user_wallets "
        "WHERE id = ?1");
    s.bind(1, ascii_lowercase(id));
    if (!s.step()) return std::nullopt;
    const auto chain = chain::chain_of_wallet_type(s.text(2));
    // A row whose wallet_type names no known chain is treated as absent.
    if (!chain) return std::nullopt;
    WalletRecord wallet{s.text(0), s.text(1), *chain, s.text(3), {s.blob(4), s.blob(5)}};
    // Every column is copied into the record before the statement is reset.
    s.reset();
    return wallet;
}

}  // namespace wallets
}  // namespace tolvane::server::wallet
