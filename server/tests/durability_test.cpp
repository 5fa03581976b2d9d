/*
 * Checks that stored data outlives both a clean stop and a hard kill of the service. The clean
 * case writes a wallet directly into the database and a transaction through the REST API, stops
 * the service with a zero exit, restarts it on the same data folder, and reads both back; the old
 * access token must still work afterwards. The kill case runs four concurrent writers, kills the
 * process once at least 200 inserts have been acknowledged, runs SQLite's integrity check on the
 * file, and then requires every acknowledged row to be present after a restart.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "server/src/app/data_dir.h"
#include "server/src/db/connection.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

TEST(Durability, DataSurvivesACleanRestart) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    const auto wallet = service.insert_wallet(alice.id, "bitcoin", "bc1qkeep");
    ASSERT_EQ(service.post("/rest/v1/transactions", service.as(alice),
                           nlohmann::json{{"user_id", alice.id}, {"transaction_hash", "h"}, {"transaction_type", "send"}}.dump())
                  .status,
              201);
    EXPECT_EQ(service.stop(), 0);  // SIGTERM ends it cleanly
    service.restart();
    // Signs in again for a fresh session token; the old token is still checked separately at the
    // end.
    const auto session = service.sign_in("alice@example.com", alice.password).json();
    Account again = alice;
    again.access_token = session["access_token"];
    EXPECT_EQ(service.get("/rest/v1/user_wallets?select=id", service.as(again)).json()[0]["id"], wallet);
    EXPECT_EQ(service.get("/rest/v1/transactions", service.as(again)).json().size(), 1U);
    EXPECT_EQ(service.get("/auth/v1/user", service.as(alice)).status, 200);  // sessions persist too
}

TEST(Durability, AKillDuringWritesLosesNoAcknowledgedRowAndCorruptsNothing) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    // Each writer owns its HttpClient, because a single client must not be used from several
    // threads.
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            HttpClient client("127.0.0.1", service.port());
            for (int i = 0; !stop; ++i) {
                // Hashes are unique across writers, for example "w2-17" for writer 2's eighteenth
                // insert, so the set of acknowledged hashes has no collisions.
                const auto hash = "w" + std::to_string(w) + "-" + std::to_string(i);
                const nlohmann::json row{{"user_id", alice.id}, {"transaction_hash", hash}, {"transaction_type", "receive"}};
                const auto answer = client.send("POST", "/rest/v1/transactions", service.as(alice), row.dump());
                // Status 0 means the request got no answer at all, which happens once the process
                // has been killed.
                if (answer.status == 0) return;  // the service is gone
                std::lock_guard lock(mutex);
                // Only inserts answered with 201 are recorded; a row in flight when the process
                // dies may or may not be stored, and the test tolerates both.
                if (answer.status == 201) acknowledged.insert(hash);
            }
        });
    }
    // Polls every 2 ms rather than blocking, taking the mutex each time because the writers insert
    // into the same set.
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard lock(mutex);
        if (acknowledged.size() >= 200) break;
    }
    service.kill_hard();
    // Set after the kill so writers keep sending until the process is gone; each then leaves on
    // its first unanswered request or on this flag.
    stop = true;
    for (auto& t : writers) t.join();

    {
        // Scoped so the direct connection is closed before the service is restarted on the same
        // file.
        db::Connection c(data_dir::database_file(service.data()));
        auto& check = c.prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.text(0), "ok");
    }
    service.restart();
    std::set<std::string> stored;
    for (const auto& row : service.get("/rest/v1/transactions?select=transaction_hash", service.service_role()).json()) {
        stored.insert(row["transaction_hash"].get<std::string>());
    }
    // Stored may hold extra rows from unacknowledged inserts; only the reverse direction is
    // required.
    for (const auto& hash : acknowledged) EXPECT_TRUE(stored.contains(hash)) << hash;
}

}  // namespace
}  // namespace tolvane::server::testing
