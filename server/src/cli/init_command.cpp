/*
 * Creates a data folder and its database (init) or reads an existing one (env), then prints the
 * settings a client needs as NAME=value lines.
 */
#include <sys/stat.h>

#include <iostream>

#include "server/src/app/data_dir.h"
#include "server/src/app/service_url.h"
#include "server/src/cli/commands.h"
#include "server/src/db/migrations.h"

namespace tolvane::server::cli {

namespace {

void print_settings(const DataDirContents& contents, bool with_service_role) {
    std::cout << "SERVICE_URL=" << service_url_for(contents.port) << "\n"
              << "ANON_KEY=" << contents.anon_key << "\n";
    if (with_service_role) std::cout << "SERVICE_ROLE_KEY=" << contents.service_role_key << "\n";
}

}  // namespace

int init(const Arguments& args) {
    const auto dir = args.option("data");
    // Options are validated before the if-missing check, so a bad --port fails even for an
    // existing folder.
    const auto port = args.integer("port", 54321, 1, 65535);
    const auto network = chain::network_named(args.option("bitcoin-network").value_or("regtest"));
    if (!dir || !port.ok() || !network) {
        // Only the first problem is reported, in the order missing --data, bad network, bad port.
        std::cerr << "tolvane-server init: "
                  << (!dir        ? "--data DIR is required"
                      : !network ? "--bitcoin-network must be mainnet, testnet or regtest"
                                 : port.error())
                  << "\n";
        return 2;
    }
    ::umask(077);
    // With --if-missing on an initialised folder nothing is created; env prints the existing
    // settings, with the service-role key only when --with-service-role was also given.
    if (args.flags.contains("if-missing") && data_dir::initialised(*dir)) return env(args);

    auto created = data_dir::create(*dir, static_cast<int>(port.value()), *network);
    if (!created.ok()) {
        std::cerr << "tolvane-server init: " << created.error() << "\n";
        return 1;
    }
    try {
        db::Connection c(data_dir::database_file(*dir));
        db::migrate(c);
    } catch (const db::SqlError& e) {
        std::cerr << "tolvane-server init: database: " << e.message << "\n";
        return 1;
    }
    // Only a fresh init prints the service-role key unconditionally.
    print_settings(created.value(), true);
    return 0;
}

int env(const Arguments& args) {
    const auto dir = args.option("data");
    if (!dir) {
        std::cerr << "tolvane-server env: --data DIR is required\n";
        return 2;
    }
    auto contents = data_dir::open(*dir);
    if (!contents.ok()) {
        std::cerr << "tolvane-server: " << contents.error() << "\n";
        return 1;
    }
    print_settings(contents.value(), args.flags.contains("with-service-role"));
    return 0;
}

}  // namespace tolvane::server::cli
