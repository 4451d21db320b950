// A console reporter that also keeps each benchmark's median time per
// iteration over its repetitions, so a benchmark program can print its
// figures as ratios of medians after the run. Where only the aggregates are
// reported (--benchmark_report_aggregates_only) it takes the median
// aggregate; otherwise the median of the repetitions it saw. Run with
// --benchmark_enable_random_interleaving=true, so that the machine's drift
// falls on a benchmark and its reference alike (the README's benchmark section).
// The report goes to standard error and the program's tables to standard
// output, so that the tables alone can be kept.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  enum class Clock { kReal, kCpu };
  explicit RatioReporter(Clock clock = Clock::kReal) : clock_(clock) { SetOutputStream(&std::cerr); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double t = (clock_ == Clock::kReal ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                       benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      if (run.run_type == Run::RT_Iteration) {
        repetitions_[run.run_name.str()].push_back(t);
      } else if (run.aggregate_name == "median") {
        medians_[run.run_name.str()] = t;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median nanoseconds per iteration; 0 when the benchmark did not run.
  double Time(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    auto r = repetitions_.find(name);
    if (r == repetitions_.end() || r->second.empty()) return 0;
    std::vector<double> t = r->second;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  }

 private:
  Clock clock_;
  std::map<std::string, std::vector<double>> repetitions_;
  std::map<std::string, double> medians_;
};
