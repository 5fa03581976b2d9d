#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/tests/harness/http_client.h"
#include "server/tests/harness/service_process.h"

namespace tolvane::server::testing {

/// A signed-up account with its current tokens.
struct Account {
    std::string id;
    std::string email;
    std::string password;
    std::string access_token;
    std::string refresh_token;
};

/// An initialised temporary data folder with a running service and a client for it.
class LocalService {
public:
    explicit LocalService(std::vector<std::string> serve_options = {}, std::vector<std::string> init_options = {});

    HttpAnswer get(const std::string& target, const Headers& headers);
    HttpAnswer post(const std::string& target, const Headers& headers, const std::string& body);
    HttpAnswer del(const std::string& target, const Headers& headers);
    /// POST functions/v1/<name> with `body` (sent as is, JSON or not).
    HttpAnswer function(const std::string& name, const Headers& headers, const std::string& body);
    HttpAnswer send(const std::string& method, const std::string& target, const Headers& headers,
                    const std::string& body = "");

    /// Headers of a request made with the anon key alone.
    [[nodiscard]] Headers anon() const;
    /// Headers of a request made for a signed-in account.
    [[nodiscard]] Headers as(const Account& account) const;
    [[nodiscard]] Headers service_role() const;

    /// Signs up (confirmation off) and returns the account; fails the test otherwise.
    Account sign_up(const std::string& email, const std::string& password = "correct-horse");
    /// A password sign-in; the raw answer.
    HttpAnswer sign_in(const std::string& email, const std::string& password, const Headers& extra = {});

    /// A token signed with this data folder's secret, for forging claims in tests.
    [[nodiscard]] std::string mint(const nlohmann::json& claims) const;
    /// A wallet row written straight into the database (as the wallet functions do).
    std::string insert_wallet(const std::string& user_id, const std::string& type, const std::string& address);
    /// Runs a tolvane-server command on this data folder.
    CommandResult command(std::vector<std::string> args) const;

    void restart(std::vector<std::string> serve_options = {});
    void kill_hard() { process_->kill_hard(); }
    int stop() { return process_->stop(); }

    [[nodiscard]] const std::filesystem::path& data() const { return data_; }
    [[nodiscard]] int port() const { return process_->port(); }
    [[nodiscard]] const std::string& anon_key() const { return anon_key_; }
    [[nodiscard]] const std::string& service_role_key() const { return service_role_key_; }

private:
    TempDir temp_;
    std::filesystem::path data_;
    std::string anon_key_;
    std::string service_role_key_;
    std::unique_ptr<ServiceProcess> process_;
    std::unique_ptr<HttpClient> client_;
};

/// A value of "KEY=value" lines.
std::string line_value(const std::string& text, const std::string& key);

}  // namespace tolvane::server::testing
