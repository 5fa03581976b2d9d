// tolvane-server: the local backend service (auth, API-key gateway, tables, wallet
// functions, local ledger, QR images) and its operator commands.
#include <sodium.h>

#include <iostream>
#include <map>
#include <string>

#include "server/src/cli/commands.h"

namespace {

using namespace tolvane::server::cli;

// One operator command: the function it runs, plus the names `parse` accepts as bare --flags and
// as --options that take a value.
struct Command {
    int (*run)(const Arguments&);
    std::set<std::string> flags;
    std::set<std::string> options;
};

const std::map<std::string, Command>& commands() {
    // A function-local static, built on the first call and shared by the later lookups in main.
    static const std::map<std::string, Command> kCommands{
        {"init", {init, {"if-missing"}, {"data", "port", "bitcoin-network"}}},
        {"env", {env, {"with-service-role"}, {"data"}}},
        {"serve",
         {serve,
          {"require-confirmation", "access-log"},
          {"data", "port", "access-token-seconds", "refresh-reuse-seconds", "password-min-length",
           "argon2-ops", "argon2-memory-kib", "max-body-bytes", "threads", "sign-in-limit-per-email",
           "sign-in-limit-per-address", "btc-fee"}}},
        {"confirm", {confirm, {}, {"data"}}},
        {"grant-admin", {grant_admin, {}, {"data"}}},
        {"revoke-admin", {revoke_admin, {}, {"data"}}},
        {"list-users", {list_users, {}, {"data"}}},
        {"fund", {fund, {}, {"data", "token"}}},
        {"audit", {audit, {}, {"data"}}},
    };
    return kCommands;
}

// Printed on every argument error, and each of those exits with status 2.
constexpr const char* kUsage = R"(usage: tolvane-server COMMAND --data DIR [options]

  init [--port N] [--if-missing] [--bitcoin-network mainnet|testnet|regtest]
                                   create DIR with fresh secrets; print SERVICE_URL, ANON_KEY,
                                   SERVICE_ROLE_KEY (--if-missing: keep an initialised DIR and
                                   print its SERVICE_URL and ANON_KEY; the network of the Bitcoin
                                   wallets is fixed here, regtest by default)
  env [--with-service-role]        print the settings of an initialised DIR again
  serve [--port N] [--require-confirmation] [--access-log]
        [--access-token-seconds N] [--refresh-reuse-seconds N] [--password-min-length N]
        [--argon2-ops N] [--argon2-memory-kib N] [--max-body-bytes N] [--threads N]
        [--sign-in-limit-per-email N] [--sign-in-limit-per-address N] [--btc-fee AMOUNT]
                                   serve on 127.0.0.1 until SIGINT/SIGTERM; prints SERVICE_URL=
  confirm EMAIL                    confirm an account's e-mail address
  grant-admin EMAIL                give an account the "admin" role
  revoke-admin EMAIL               take the "admin" role away
  list-users                       list accounts with their roles
  fund ADDRESS AMOUNT [--token SYMBOL]
                                   credit an address of the local ledger from the faucet
                                   (--token: an ERC-20-style token of an Ethereum address)
  audit                            list every private-key export request and its outcome
)";

}  // namespace

int main(int argc, char** argv) {
    // A missing or unknown command is refused before libsodium is initialised.
    if (argc < 2 || commands().find(argv[1]) == commands().end()) {
        std::cerr << kUsage;
        return 2;
    }
    // sodium_init returns a negative value only on failure; 1, meaning already initialised,
    // passes.
    if (sodium_init() < 0) {
        std::cerr << "tolvane-server: cannot initialise libsodium\n";
        return 1;
    }
    // `at` cannot throw here, because the lookup above already found the command.
    const auto& command = commands().at(argv[1]);
    // Parsing starts at index 2, after the program name and the command word, and checks names
    // against this command's own flag and option sets.
    auto args = parse(argc, argv, 2, command.flags, command.options);
    if (!args.ok()) {
        std::cerr << "tolvane-server " << argv[1] << ": " << args.error() << "\n" << kUsage;
        return 2;
    }
    // The command's return value becomes the process exit status.
    return command.run(args.value());
}
