/*
 * Runs one service for tests on a private temporary data folder. The constructor runs init on that
 * folder, keeps the anon and service-role keys from init's output, and starts a serving process
 * together with a keep-alive client on its port. The request helpers, the header builders for
 * anon, a signed-in account or the service role, and sign-up and sign-in all go through that
 * client. mint, insert_wallet and command skip HTTP and use the data folder directly: the secret
 * file, the database file, or the command line.
 */
#include "server/tests/harness/local_service.h"

#include <fstream>
#include <stdexcept>

#include "server/src/app/data_dir.h"
#include "server/src/auth/jwt.h"
#include "server/src/db/connection.h"
#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::testing {

// Returns the text after the first "key=" up to the next newline. For
// "ANON_KEY=abc\nSERVICE_URL=u\n" and SERVICE_URL, at is 13, start is 25, and the result is "u".
// With no newline after the value, the length wraps to a huge count that substr clamps to the end
// of the text, and an absent key gives an empty string.
std::string line_value(const std::string& text, const std::string& key) {
    const auto at = text.find(key + "=");
    if (at == std::string::npos) return {};
    const auto start = at + key.size() + 1;
    return text.substr(start, text.find('\n', start) - start);
}

LocalService::LocalService(std::vector<std::string> serve_options, std::vector<std::string> init_options)
    : data_(temp_.path() / "data") {
    // Puts "init --data <folder>" in front, so any caller options follow the command.
    init_options.insert(init_options.begin(), {"init", "--data", data_.string()});
    const auto init = run_command(init_options);
    if (init.exit_code != 0) throw std::runtime_error("init failed: " + init.err);
    anon_key_ = line_value(init.out, "ANON_KEY");
    // init is the only chance to capture the service-role key, since later init --if-missing and
    // env runs do not print it.
    service_role_key_ = line_value(init.out, "SERVICE_ROLE_KEY");
    restart(std::move(serve_options));
}

void LocalService::restart(std::vector<std::string> serve_options) {
    // The client goes first so its kept-alive connection is closed before the old process is torn
    // down; the new client then follows the new process's port, which may differ from the old one.
    client_.reset();
    process_.reset();
    process_ = std::make_unique<ServiceProcess>(data_, test_options(std::move(serve_options)));
    client_ = std::make_unique<HttpClient>("127.0.0.1", process_->port());
}

HttpAnswer LocalService::send(const std::string& method, const std::string& target, const Headers& headers,
                              const std::string& body) {
    return client_->send(method, target, headers, body);
}

HttpAnswer LocalService::get(const std::string& target, const Headers& headers) {
    return send("GET", target, headers);
}

HttpAnswer LocalService::post(const std::string& target, const Headers& headers, const std::string& body) {
    return send("POST", target, headers, body);
}

HttpAnswer LocalService::function(const std::string& name, const Headers& headers, const std::string& body) {
    return post("/functions/v1/" + name, headers, body);
}

HttpAnswer LocalService::del(const std::string& target, const Headers& headers) {
    return send("DELETE", target, headers);
}

Headers LocalService::anon() const {
    // The anon key serves as both the API key and the bearer token.
    return {{"apikey", anon_key_}, {"Authorization", "Bearer " + anon_key_}};
}

// The account's access token goes in the bearer header, while the API key stays the anon key.
Headers LocalService::as(const Account& account) const {
    return {{"apikey", anon_key_}, {"Authorization", "Bearer " + account.access_token}};
}

Headers LocalService::service_role() const {
    return {{"apikey", service_role_key_}, {"Authorization", "Bearer " + service_role_key_}};
}

Account LocalService::sign_up(const std::string& email, const std::string& password) {
    const nlohmann::json body{{"email", email}, {"password", password}, {"data", nlohmann::json::object()}};
    const auto answer = post("/auth/v1/signup", anon(), body.dump());
    const auto session = answer.json();
    // A 200 without an access token, such as a sign-up that yields no session, is treated as a
    // failure too.
    if (answer.status != 200 || !session.contains("access_token")) {
        throw std::runtime_error("sign-up failed: " + answer.body);
    }
    // The values fill Account in the order id, email, password, access token, refresh token.
    return {session["user"]["id"], email, password, session["access_token"], session["refresh_token"]};
}

HttpAnswer LocalService::sign_in(const std::string& email, const std::string& password, const Headers& extra) {
    auto headers = anon();
    // Headers is a multimap, so extra entries are added beside the anon ones rather than replacing
    // them; an extra Authorization gives two Authorization entries.
    headers.insert(extra.begin(), extra.end());
    return post("/auth/v1/token?grant_type=password", headers,
                nlohmann::json{{"email", email}, {"password", password}}.dump());
}

// Reads the secret from disk on every call and signs exactly the claims given, adding none, so
// callers must supply role, sub and exp themselves.
std::string LocalService::mint(const nlohmann::json& claims) const {
    std::ifstream in(data_ / "jwt_secret");
    std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return auth::Jwt(secret).sign(claims);
}

std::string LocalService::insert_wallet(const std::string& user_id, const std::string& type,
                                        const std::string& address) {
    // Writes straight into the database file beside the running service, without going through the
    // HTTP API.
    db::Connection c(data_dir::database_file(data_));
    const auto id = random_uuid();
    c.prepare(
         "INSERT INTO user_wallets (id, user_id, wallet_type, address, encrypted_private_key, key_nonce, "
         "created_at) VALUES (?1, ?2, ?3, ?4, x'0102', x'0304', ?5)")
        .bind(1, id)
        .bind(2, user_id)
        .bind(3, type)
        .bind(4, address)
        .bind(5, table_timestamp(now_micros()))
        .run();
    // Returns the generated id so tests can match it against what the API later lists.
    return id;
}

CommandResult LocalService::command(std::vector<std::string> args) const {
    // Appends "--data <folder>" after the caller's arguments, so {"grant-admin", "a@b"} runs as
    // grant-admin a@b --data <folder>.
    args.emplace_back("--data");
    args.push_back(data_.string());
    return run_command(args);
}

}  // namespace tolvane::server::testing
