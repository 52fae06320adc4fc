// The figures of the reliability tests: how long to run comes from the environment (short in
// `make test`, long in `make reliability`), and each test prints one row of the table.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

/// The whole number in environment variable `name`, or `fallback` (the short form).
inline int FigureFromEnv(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  return std::atoi(v);
}

/// One row of `make reliability`'s table, on standard output: "| what | figures |".
inline void ReportRow(const std::string& what, const std::string& figures) {
  std::printf("RELIABILITY | %s | %s |\n", what.c_str(), figures.c_str());
  std::fflush(stdout);
}
