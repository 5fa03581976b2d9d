// Measures tolvane-server on loopback: table reads per second with p50/p99 latency at 1 and
// 16 concurrent keep-alive clients, and password sign-in latency at the shipped hash cost.
// Usage: server_reads_bench [seconds per read run, default 5]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "server/tests/harness/http_client.h"
#include "server/tests/harness/service_process.h"

namespace {

using namespace tolvane::server::testing;
using Clock = std::chrono::steady_clock;

// Sorts the caller's vector in place and takes the value at floor(p·n), clamped to the last index.
// For 20 samples, p = 0.5 gives index 10 and p = 0.99 gives 19.8, so index 19. An empty vector
// gives 0.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double millis_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Run {
    double per_second;
    double p50;
    double p99;
    long errors;
};

// Each thread has its own client and its own latency vector, so pushing a latency needs no lock.
// Only the error count is shared, and it is atomic.
Run read_run(int port, const Headers& headers, int clients, double seconds) {
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<long> errors{0};
    std::atomic<bool> go{false};
    const auto target = "/rest/v1/transactions?select=*&order=created_at.desc";
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            HttpClient client("127.0.0.1", port);
            // This first request opens the keep-alive connection. Its latency and status are not
            // recorded.
            client.send("GET", target, headers);  // open the connection before timing
            while (!go) std::this_thread::yield();
            // Each thread computes its own deadline once it is released.
            const auto end = Clock::now() + std::chrono::duration<double>(seconds);
            while (Clock::now() < end) {
                const auto start = Clock::now();
                const auto answer = client.send("GET", target, headers);
                // A non-200 answer is counted as an error, but its latency is still recorded and
                // counts toward throughput.
                if (answer.status != 200) ++errors;
                latencies[static_cast<size_t>(c)].push_back(millis_since(start));
            }
        });
    }
    const auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    // Elapsed time runs from the release to the last join, in seconds. Throughput is every
    // recorded request divided by it.
    const double elapsed = millis_since(start) / 1000;
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    const double count = static_cast<double>(all.size());
    return {count / elapsed, percentile(all, 0.50), percentile(all, 0.99), errors.load()};
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::stod(argv[1]) : 5.0;
    TempDir temp;
    const auto data = temp.path() / "data";
    const auto init = run_command({"init", "--data", data.string()});
    if (init.exit_code != 0) {
        std::fprintf(stderr, "init failed: %s\n", init.err.c_str());
        return 1;
    }
    // Takes the text between "ANON_KEY=" (9 characters) and the next newline in init's output. For
    // example, "ANON_KEY=abc\n" gives "abc".
    const auto anon = init.out.substr(init.out.find("ANON_KEY=") + 9, init.out.find('\n', init.out.find("ANON_KEY=")) - init.out.find("ANON_KEY=") - 9);
    // Shipped hash cost; the sign-in limits are raised only so the bench can sign in repeatedly.
    ServiceProcess service(data, {"--port", "0", "--sign-in-limit-per-email", "100000",
                                  "--sign-in-limit-per-address", "100000"});
    // With port 0 the service picks its own port, which is read back through `service.port()`.
    HttpClient client("127.0.0.1", service.port());
    const Headers anon_headers{{"apikey", anon}, {"Authorization", "Bearer " + anon}};
    const std::string credentials = R"({"email":"bench@example.com","password":"bench-password"})";
    const auto signup = client.send("POST", "/auth/v1/signup", anon_headers, credentials).json();
    const std::string user_id = signup["user"]["id"];
    // Requests made with these headers carry the new user's access token, so the rows below are
    // inserted as that user.
    const Headers user{{"apikey", anon}, {"Authorization", "Bearer " + signup["access_token"].get<std::string>()}};
    // Inserts 20 rows with distinct hashes, alternating receive and send. Every read run fetches
    // this same table.
    for (int i = 0; i < 20; ++i) {
        const nlohmann::json row{{"user_id", user_id}, {"transaction_hash", "0x" + std::to_string(i)},
                                 {"transaction_type", i % 2 ? "send" : "receive"}, {"amount", "0.5"},
                                 {"currency", "ETH"}, {"from_address", "a"}, {"to_address", "b"}};
        client.send("POST", "/rest/v1/transactions", user, row.dump());
    }

    std::vector<double> sign_ins;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        const auto answer = client.send("POST", "/auth/v1/token?grant_type=password", anon_headers, credentials);
        // Only successful sign-ins are timed. The number that failed is printed later as 20 minus
        // the samples kept.
        if (answer.status == 200) sign_ins.push_back(millis_since(start));
    }
    std::vector<double> refreshes;
    // Each refresh grant uses the token returned by the previous one, which chains the 20 grants.
    std::string token = signup["refresh_token"];
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        const auto answer = client.send("POST", "/auth/v1/token?grant_type=refresh_token", anon_headers,
                                        nlohmann::json{{"refresh_token", token}}.dump());
        // Refresh latency is recorded whatever the status.
        refreshes.push_back(millis_since(start));
        token = answer.json()["refresh_token"];
    }

    std::printf("tolvane-server on loopback, %u hardware threads, %.0f s per read run\n",
                std::thread::hardware_concurrency(), seconds);
    std::printf("%-34s %10s %9s %9s %7s\n", "run", "per second", "p50 ms", "p99 ms", "errors");
    // Both runs use the same service and the same 20 rows, first with one client and then with 16.
    for (const int clients : {1, 16}) {
        const auto r = read_run(service.port(), user, clients, seconds);
        std::printf("%-34s %10.0f %9.3f %9.3f %7ld\n",
                    ("read 20 rows, " + std::to_string(clients) + " keep-alive client(s)").c_str(), r.per_second,
                    r.p50, r.p99, r.errors);
    }
    const double sign_in_p50 = percentile(sign_ins, 0.5), sign_in_p99 = percentile(sign_ins, 0.99);
    std::printf("%-34s %10s %9.3f %9.3f %7zu\n", "password sign-in (argon2id default)", "-", sign_in_p50, sign_in_p99,
                20 - sign_ins.size());
    std::printf("%-34s %10s %9.3f %9.3f %7s\n", "refresh-token grant", "-", percentile(refreshes, 0.5),
                percentile(refreshes, 0.99), "-");
    return 0;
}
