/*
 * Runs the HTTP service on a data folder until SIGINT or SIGTERM. serve opens the folder, takes
 * its lock, turns options into Settings and migrates the schema. It then builds the router and
 * server and blocks in run. A separate thread waits for the stop signals with sigwait and calls
 * stop; the main thread signals itself when run returns, so that thread always wakes and can be
 * joined.
 */
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <thread>

#include "server/src/app/data_dir.h"
#include "server/src/app/service_context.h"
#include "server/src/app/service_url.h"
#include "server/src/cli/commands.h"
#include "server/src/db/migrations.h"
#include "server/src/http/http_server.h"
#include "server/src/routes/route_table.h"

namespace tolvane::server::cli {

namespace {

constexpr long long kMaxInt = 1LL << 31;

// Settings from the options; the shipped defaults stay unless an option overrides them.
Result<Settings> settings_from(const Arguments& args, const DataDirContents& contents) {
    Settings s;
    // Dereferenced unchecked; serve returns before calling this when --data is missing.
    s.data_dir = *args.option("data");
    s.require_confirmation = args.flags.contains("require-confirmation");
    // Unlike init, 0 is accepted here; the URL printed later uses the port bind returns, not this
    // value.
    const auto port = args.integer("port", contents.port, 0, 65535);
    const auto token_seconds = args.integer("access-token-seconds", s.access_token_seconds, 1, kMaxInt);
    const auto reuse = args.integer("refresh-reuse-seconds", s.refresh_reuse_seconds, 0, kMaxInt);
    const auto min_length = args.integer("password-min-length", 6, 1, 72);
    const auto ops = args.integer("argon2-ops", static_cast<long long>(s.hash_cost.ops), 1, 16);
    // Memory is given in KiB and stored in bytes: 65536 becomes 67108864.
    const auto memory = args.integer("argon2-memory-kib", static_cast<long long>(s.hash_cost.memory_bytes / 1024), 8, 4 * 1024 * 1024);
    const auto body = args.integer("max-body-bytes", static_cast<long long>(s.max_body_bytes), 1024, 64LL << 20);
    const auto threads = args.integer("threads", static_cast<long long>(s.worker_threads), 2, 1024);
    const auto per_email = args.integer("sign-in-limit-per-email", s.sign_in_limit_per_email, 1, kMaxInt);
    const auto per_address = args.integer("sign-in-limit-per-address", s.sign_in_limit_per_address, 1, kMaxInt);
    // This check returns at once, so a bad --btc-fee is reported before any bad integer option.
    if (const auto fee = args.option("btc-fee")) {
        const auto units = chain::parse_amount(*fee, chain::info(chain::Chain::bitcoin).decimals);
        if (!std::holds_alternative<chain::Units>(units)) {
            return Failure{"--btc-fee needs a positive amount with at most 8 decimals"};
        }
        s.btc_fee = std::get<chain::Units>(units);
    }
    // Integer failures are reported in this fixed order, only the first one.
    for (const auto* r : {&port, &token_seconds, &reuse, &min_length, &ops, &memory, &body, &threads,
                          &per_email, &per_address}) {
        if (!r->ok()) return Failure{r->error()};
    }
    s.port = static_cast<int>(port.value());
    s.access_token_seconds = token_seconds.value();
    s.refresh_reuse_seconds = reuse.value();
    s.password_min_length = static_cast<std::size_t>(min_length.value());
    s.hash_cost = {static_cast<std::uint64_t>(ops.value()), static_cast<std::size_t>(memory.value()) * 1024};
    s.max_body_bytes = static_cast<std::size_t>(body.value());
    s.worker_threads = static_cast<std::size_t>(threads.value());
    s.sign_in_limit_per_email = static_cast<int>(per_email.value());
    s.sign_in_limit_per_address = static_cast<int>(per_address.value());
    return s;
}

int fail(const std::string& message) {
    std::cerr << "tolvane-server serve: " << message << "\n";
    return 1;
}

}  // namespace

int serve(const Arguments& args) {
    if (!args.option("data")) return fail("--data DIR is required");
    ::umask(077);  // the database, its journal and the lock file are owner-only too
    const std::filesystem::path dir = *args.option("data");
    auto contents = data_dir::open(dir);
    if (!contents.ok()) return fail(contents.error());
    // The lock is held until serve returns, spanning migration and the whole run.
    auto lock = data_dir::Lock::take(dir);
    if (!lock.ok()) return fail(lock.error());
    auto settings = settings_from(args, contents.value());
    if (!settings.ok()) return fail(settings.error());

    try {
        db::Connection c(data_dir::database_file(dir));
        db::migrate(c);
    } catch (const db::SqlError& e) {
        return fail("database: " + e.message);
    }

    // Signals are taken by one thread with sigwait, so the stop happens outside any handler.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Blocked before any thread is started here, so the stopper and any thread created later
    // inherit the mask, and the signals stay pending for sigwait rather than ending the process.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    ServiceContext context(std::move(settings.value()), std::move(contents.value()));
    const auto router = routes::build_router(context, args.flags.contains("access-log"));
    // The handler captures router by reference; router is declared first, so it is destroyed after
    // the server.
    http::HttpServer server({context.settings.max_body_bytes, context.settings.worker_threads},
                            [&router](http::Request& request) { return router.handle(request); });
    const int port = server.bind("127.0.0.1", context.settings.port);
    if (port < 0) {
        return fail("cannot listen on 127.0.0.1:" + std::to_string(context.settings.port) +
                    " (is another program using the port?)");
    }
    context.settings.service_url = service_url_for(port);

    std::thread stopper([&server, stop_signals] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        server.stop();
    });
    // std::endl flushes, so the URL reaches stdout before the process blocks in run.
    std::cout << "SERVICE_URL=" << context.settings.service_url << std::endl;
    // After run returns, the process sends itself SIGTERM; since it is blocked in every thread it
    // only becomes pending for sigwait, and if the stopper already took a signal it stays pending
    // until exit.
    const bool ran = server.run();
    ::kill(::getpid(), SIGTERM);  // wakes the stopper when the listener ended on its own
    stopper.join();
    std::cerr << "tolvane-server: stopped\n";
    return ran ? 0 : 1;
}

}  // namespace tolvane::server::cli
