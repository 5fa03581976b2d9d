// The resource handler against raw Brotli decoding of the same body: what resolving, the
// streaming decoder with its 4 KiB windows, the growing result and the type sniffing cost on top
// of decompression itself. Prints handler/raw time ratios after the table.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "shell/assets/asset_store.h"
#include "shell/assets/resource_handler.h"
#include "shell/assets/tests/brotli_fixture.h"
#ifdef TOLVANE_BENCH_REAL_PAGE
#include "shell/assets/embedded_assets.h"
#endif

namespace {

using tolvane::testing::FixtureTable;

// About as incompressible as the logo: a PNG signature followed by noise with a little structure.
std::string png_like(std::size_t size) {
    std::string body = "\x89PNG\r\n\x1A\n";
    // The fixed seed makes the body identical on every run, so timings stay comparable between
    // runs.
    std::mt19937 random{42};
    while (body.size() < size) {
        const auto byte = static_cast<char>(random() & 0xFF);
        // Each pass draws twice: first the byte, then whether to repeat it. About one pass in 64
        // appends the byte four times instead of once, which gives the compressor a few short runs
        // to find in otherwise random bytes.
        body.append(random() % 64 == 0 ? 4 : 1, byte);
    }
    // The last append can overshoot by up to three bytes, so the body is trimmed to exactly
    // `size`.
    body.resize(size);
    return body;
}

// Minified-module-like text: repetitive, with varying names and numbers.
std::string js_like(std::size_t size) {
    std::string body;
    std::mt19937 random{7};
    // The counter `i` makes every function and export name different. The loop stops once the text
    // reaches `size`, and the resize after it cuts the last statement part way through.
    for (int i = 0; body.size() < size; ++i) {
        body += "function f" + std::to_string(i) + "(a,b){return a.v" +
                std::to_string(random() % 500) + "+b*" + std::to_string(random() % 1000) +
                "}export const c" + std::to_string(i) + "=f" + std::to_string(i) + ";";
    }
    body.resize(size);
    return body;
}

// `stored` is the compressed body as the table holds it. `decoded_size` is the length the store
// reports for the same key, and it sizes the raw decoder's output buffer.
struct Case {
    std::string name;
    std::string key;
    std::span<const std::uint8_t> stored;
    std::size_t decoded_size = 0;
};

void bench_handler(benchmark::State& state, const tolvane::AssetStore* store, std::string key) {
    for (auto _ : state) {
        auto response = tolvane::handle_resource_request(*store, key);
        // Using the body pointer keeps the compiler from discarding the whole request.
        benchmark::DoNotOptimize(response.body.data());
    }
}

void bench_raw(benchmark::State& state, Case c) {
    // The output buffer is allocated once, outside the timed loop, so the raw side measures only
    // decompression.
    std::vector<std::uint8_t> out(c.decoded_size);
    for (auto _ : state) {
        // BrotliDecoderDecompress overwrites `size` with the decoded length, so it is reset to the
        // buffer's capacity before every call.
        std::size_t size = out.size();
        if (BrotliDecoderDecompress(c.stored.size(), c.stored.data(), &size, out.data()) !=
            BROTLI_DECODER_RESULT_SUCCESS) {
            // A failed case has its run marked as an error. The reporter then drops it, so no
            // ratio is printed for that case.
            state.SkipWithError("body does not decompress");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

// Keeps each benchmark's CPU time per iteration for the ratios (steadier than wall time on a
// shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Times are keyed by the full benchmark name, e.g. "raw/fixture/logo-like.png".
                // Both sides use microseconds, so their ratio has no unit.
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        // Forwarding keeps the normal console table.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // "/index.html" goes into the store but is skipped when the cases are built.
    FixtureTable table;
    table.add("/index.html", "<!doctype html>")
        .add("/logo-like.png", png_like(1'088'912))
        .add("/module-like.js", js_like(40'840));
    // The cases' `stored` spans view these entries' bodies, which stay alive as locals of main
    // through every benchmark.
    const auto fixture_entries = table.entries();
    const tolvane::AssetStore fixture_store{fixture_entries};

    std::vector<std::pair<Case, const tolvane::AssetStore*>> cases;
    for (const auto& entry : fixture_entries) {
        if (entry.key != "/index.html") {
            // Keys start with "/", so a name reads "fixture/module-like.js".
            cases.push_back({{"fixture" + std::string{entry.key}, std::string{entry.key},
                              entry.body, fixture_store.lookup(entry.key)->size()},
                             &fixture_store});
        }
    }
#ifdef TOLVANE_BENCH_REAL_PAGE
    const tolvane::AssetStore page_store{tolvane::embedded_assets()};
    for (const auto& entry : tolvane::embedded_assets()) {
        if (entry.key == "/assets/logo-Clw1gNGH.png" || entry.key == "/assets/wallet-CAPGfVsz.js") {
            cases.push_back({{"page" + std::string{entry.key}, std::string{entry.key}, entry.body,
                              page_store.lookup(entry.key)->size()},
                             &page_store});
        }
    }
#endif

    for (const auto& [c, store] : cases) {
        std::printf("%s: %zu bytes, stored %zu\n", c.name.c_str(), c.decoded_size, c.stored.size());
        benchmark::RegisterBenchmark(("handler/" + c.name).c_str(), bench_handler, store, c.key)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("raw/" + c.name).c_str(), bench_raw, c)
            ->Unit(benchmark::kMicrosecond);
    }

    // Registration comes before Initialize, and flags such as a benchmark filter can leave out
    // either side of a case. The ratio loop below skips any case missing a time.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nhandler / raw Brotli decoding (CPU time per request):\n");
    for (const auto& [c, store] : cases) {
        const auto handler = reporter.times.find("handler/" + c.name);
        const auto raw = reporter.times.find("raw/" + c.name);
        // A case is printed only when both times exist and the raw time is above zero, which keeps
        // the division defined.
        if (handler != reporter.times.end() && raw != reporter.times.end() && raw->second > 0) {
            std::printf("  %-40s %.2f\n", c.name.c_str(), handler->second / raw->second);
        }
    }
    return 0;
}
