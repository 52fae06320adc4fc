// A quick reader for the content's JSON: the documents the content files hold, read into the same
// values the general JSON parser would make, without its per-byte bookkeeping.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

/// Reads strict JSON (whitespace, objects, lists, texts with the short escapes, numbers, true,
/// false, null) into `nlohmann::json`, as `nlohmann::json::parse` would: the same numbers as the
/// same kinds (a whole number without a minus is unsigned, with one signed; with a point or an
/// exponent a double, rounded as strtod rounds it), and of two equal keys the later.
class ContentJson {
 public:
  /// Whether `text` was read into `out`. False for anything it leaves to the general parser:
  /// every error (a syntax error, a number past a double's range), whose words only the general
  /// parser gives, and the rare documents it does not take on (a "\u" escape, a whole number of
  /// more than 18 digits, lists and objects nested more than 200 deep, a byte-order mark); `out`
  /// then holds whatever was read so far.
  static bool Parse(const std::string& text, nlohmann::json& out);
};
