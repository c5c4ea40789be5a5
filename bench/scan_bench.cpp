// ScanFile beside its baselines, in one run, with the ratios printed:
// - large files (random bytes, zeros, "MZ" repeated) against one plain pass
//   over the same file in 1 MiB blocks with memchr for 'M';
// - a small real DLL scanned 1,000 times against opening, reading and closing
//   the same file twice per call (the two readings a scan needs at least).
// The large files live in $QORVIX_BENCH_DIR (default: the system temp folder)
// and are made once; their size is $QORVIX_BENCH_MIB (default 256).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "qorvixdll.h"
#include "win32_api.h"

namespace {

namespace fs = std::filesystem;

size_t bench_mib() {
  const char* v = std::getenv("QORVIX_BENCH_MIB");
  return v ? std::strtoul(v, nullptr, 10) : 256;
}

fs::path bench_dir() {
  const char* v = std::getenv("QORVIX_BENCH_DIR");
  return v ? fs::path(v) : fs::temp_directory_path() / "qorvix-bench";
}

// Makes the file `name` of `mib` MiB, each block filled by `fill`, unless a
// file of that size is already there.
std::string big_file(const std::string& name, void (*fill)(std::vector<uint8_t>&, std::mt19937_64&)) {
  const size_t block = size_t{1} << 20, blocks = bench_mib();
  const fs::path path = bench_dir() / (name + "-" + std::to_string(blocks) + "MiB.bin");
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) == block * blocks) return path.string();
  fs::create_directories(bench_dir(), ec);
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return path.string();
  std::vector<uint8_t> buf(block);
  std::mt19937_64 rng(2026);
  for (size_t i = 0; i < blocks; ++i) {
    fill(buf, rng);
    std::fwrite(buf.data(), 1, buf.size(), f);
  }
  std::fclose(f);
  return path.string();
}

void random_bytes(std::vector<uint8_t>& b, std::mt19937_64& rng) {
  for (size_t i = 0; i + 8 <= b.size(); i += 8) {
    const uint64_t v = rng();
    std::memcpy(&b[i], &v, 8);
  }
}
void zeros(std::vector<uint8_t>& b, std::mt19937_64&) { std::fill(b.begin(), b.end(), 0); }
void mz_repeated(std::vector<uint8_t>& b, std::mt19937_64&) {
  for (size_t i = 0; i + 1 < b.size(); i += 2) b[i] = 'M', b[i + 1] = 'Z';
}

const std::map<std::string, void (*)(std::vector<uint8_t>&, std::mt19937_64&)> kBigFiles = {
    {"random", random_bytes}, {"zeros", zeros}, {"mz", mz_repeated}};

// The baseline: one pass over the file in 1 MiB blocks, memchr for every 'M'.
size_t plain_pass(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::vector<uint8_t> buf(size_t{1} << 20);
  size_t hits = 0, got;
  while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
    const uint8_t* p = buf.data();
    const uint8_t* end = p + got;
    while ((p = static_cast<const uint8_t*>(std::memchr(p, 'M', static_cast<size_t>(end - p)))) != nullptr) {
      ++hits;
      ++p;
    }
  }
  std::fclose(f);
  return hits;
}

void BM_Pass(benchmark::State& state, std::string kind) {
  const std::string path = big_file(kind, kBigFiles.at(kind));
  for (auto _ : state) benchmark::DoNotOptimize(plain_pass(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}

void BM_ScanFile(benchmark::State& state, std::string kind) {
  const std::string path = big_file(kind, kBigFiles.at(kind));
  for (auto _ : state) benchmark::DoNotOptimize(ScanFile(path.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}

// A small real DLL (Wine's acledit.dll, about 100 KB).
const std::string kSmallDll = "/usr/lib/i386-linux-gnu/wine/i386-windows/acledit.dll";

void read_whole(const std::string& path, std::vector<uint8_t>& buf) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  const size_t got = std::fread(buf.data(), 1, buf.size(), f);
  benchmark::DoNotOptimize(got);
  std::fclose(f);
}

void BM_SmallDllFloor(benchmark::State& state) {
  std::vector<uint8_t> buf(fs::file_size(kSmallDll) + 1);
  for (auto _ : state)
    for (int call = 0; call < 1000; ++call) {
      read_whole(kSmallDll, buf);
      read_whole(kSmallDll, buf);
    }
}

void BM_SmallDllScanFile(benchmark::State& state) {
  for (auto _ : state)
    for (int call = 0; call < 1000; ++call) benchmark::DoNotOptimize(ScanFile(kSmallDll.c_str()));
}

BENCHMARK_CAPTURE(BM_Pass, random, std::string("random"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanFile, random, std::string("random"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, zeros, std::string("zeros"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanFile, zeros, std::string("zeros"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanFile, mz, std::string("mz"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallDllFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallDllScanFile)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios. None of these
// benchmarks skips itself, so every iteration run has a time; the flag for a
// skipped run is left alone, as Google Benchmark renamed it (error_occurred
// until 1.7, skipped from 1.8 on).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  double at(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int no_box(HWND, LPCSTR, LPCSTR, UINT) { return 1; }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SetMessageBoxStandIn(no_box);  // the "MZ" file is refused with a box
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const auto ratio = [&](const char* what, const std::string& num, const std::string& den, double goal, bool at_least) {
    const double a = reporter.at(num), b = reporter.at(den);
    if (a <= 0 || b <= 0) return;
    const double r = a / b;
    std::printf("%-58s %6.2f  (goal: %s %.2f) %s\n", what, r, at_least ? ">=" : "<=", goal,
                (at_least ? r >= goal : r <= goal) ? "met" : "MISSED");
  };
  std::printf("\nRatios (same run):\n");
  // Throughput ratio = pass time / scan time.
  ratio("ScanFile throughput / plain pass, random bytes", "BM_Pass/random", "BM_ScanFile/random", 0.75, true);
  ratio("ScanFile throughput / plain pass, zeros", "BM_Pass/zeros", "BM_ScanFile/zeros", 0.75, true);
  ratio("ScanFile time on \"MZ\" repeated / pass time on random", "BM_ScanFile/mz", "BM_Pass/random", 8.0, false);
  ratio("ScanFile on a small DLL / open-read-close twice", "BM_SmallDllScanFile", "BM_SmallDllFloor", 3.0, false);
  benchmark::Shutdown();
  return 0;
}
