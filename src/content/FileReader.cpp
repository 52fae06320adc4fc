/*
 * Turns parsed JSON into typed values one field at a time, and words what is wrong with each as a
 * line in a shared problem list. The typed readers look a key up through `Field`, check its type
 * and range, and hand the value back through `out`; failures go through `Problem`, which adds the
 * file name. They return true only when a sound value was stored. False covers both a problem and
 * an optional field that is absent, and an absent field leaves `out` as the caller set it, so
 * defaults belong there before the call.
 */
#include "content/FileReader.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "content/ContentJson.hpp"

namespace contentfields {

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// Counts from zero, as the JSON list does: `Index("seats", 2)` gives `seats[2]`.
std::string Index(const std::string& where, size_t i) {
  return where + "[" + std::to_string(i) + "]";
}

// Fields of a named thing read "seat \"s1\", HoldPos"; nested fields read "LevelData.MinFov".
std::string Dot(const std::string& where, const std::string& key) {
  if (where.empty()) return key;
  const size_t last = where.rfind(", ");
  // Only the part after the last ", " decides, and a space in it marks a named thing. `seat "s1"`
  // has one, so `HoldPos` joins with a comma; `seat "s1", HoldPos` has none after its comma, so a
  // further key `x` gives `seat "s1", HoldPos.x`.
  const bool named = where.find(' ', last == std::string::npos ? 0 : last + 2) != std::string::npos;
  return where + (named ? ", " : ".") + key;
}

void FileReader::Problem(const std::string& where, const std::string& what) {
  // Without a file name (a document made in memory) a problem reads "where: what".
  problems_->push_back((file_.empty() ? std::string() : file_ + ": ") +
                       (where.empty() ? std::string("file") : where) + ": " + what);
  // The list is reached through a pointer and may already hold other lines, so this reader's own
  // problems are counted apart from its size.
  ++count_;
}

std::optional<json> FileReader::ParseText(const std::string& text) {
  // Sound content is read by the quick reader; anything it leaves (a syntax error above all)
  // goes to the general parser, which words the error.
  if (json doc; ContentJson::Parse(text, doc)) return doc;
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // Line and column of the byte where reading stopped (1-based).
    size_t stop = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < stop; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // The library's text opens with its own exception tag and position. Cutting at "syntax error",
    // or else after the tag's "] ", keeps the position from being told twice.
    if (size_t p = what.find("syntax error"); p != std::string::npos)
      what = what.substr(p);
    else if (size_t q = what.find("] "); q != std::string::npos)
      what = what.substr(q + 2);
    Problem("line " + std::to_string(line) + ", column " + std::to_string(column), "JSON " + what);
    return std::nullopt;
  }
}

const json* FileReader::Field(const json& obj, const std::string& key, const std::string& where,
                              bool required) {
  // A non-object gives null with no problem, even for a required key. `Object` is what reports
  // that, so callers check with it first or the fault goes unsaid.
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) Problem(Dot(where, key), "is missing");
    return nullptr;
  }
  // A key present with the value null counts as found, so it fails the caller's type check instead
  // of reading as missing.
  return &*it;
}

bool FileReader::Object(const json& v, const std::string& where) {
  if (v.is_object()) return true;
  Problem(where, "must be an object");
  return false;
}

bool FileReader::Array(const json& v, const std::string& where) {
  if (v.is_array()) return true;
  Problem(where, "must be a list");
  return false;
}

bool FileReader::Int(const json& obj, const std::string& key, const std::string& where, int& out,
                     bool required, std::optional<int> min, int max) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  // The field's name is made only for a problem: most fields have none.
  auto at = [&] { return Dot(where, key); };
  bool whole = v->is_number_integer();
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // A number written as 3.0 passes as 3, while 3.5 is refused.
    whole = std::isfinite(d) && d == std::floor(d);
  }
  if (!whole) {
    Problem(at(), "must be a whole number");
    return false;
  }
  const double d = v->get<double>();
  // The range is checked before the cast, since casting a double that does not fit an int is
  // undefined. Every int is exact as a double, so the limits themselves still pass.
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
    Problem(at(), "is out of range");
    return false;
  }
  out = static_cast<int>(v->is_number_integer() ? v->get<int64_t>() : d);
  // `out` is already written here, so a value refused for its range stays in it; a wrong type
  // leaves it alone.
  if (min && out < *min) {
    Problem(at(), "is " + std::to_string(out) + ", must be at least " + std::to_string(*min));
    return false;
  }
  if (out > max) {
    Problem(at(), "is " + std::to_string(out) + ", must be at most " + std::to_string(max));
    return false;
  }
  return true;
}

bool FileReader::Float(const json& obj, const std::string& key, const std::string& where,
                       float& out, bool required, std::optional<float> min, float max) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  // The field's name is made only for a problem: most fields have none.
  auto at = [&] { return Dot(where, key); };
  if (!v->is_number()) {
    Problem(at(), "must be a number");
    return false;
  }
  // Finite as the float the game keeps: 1e308 is a fine double but an infinite float.
  out = v->get<float>();
  if (!std::isfinite(out) || out > max) {
    Problem(at(), "is " + NumText(*v) + ", must be at most " + Num(max));
    return false;
  }
  if (min && out < *min) {
    Problem(at(), "is " + Num(out) + ", must be at least " + Num(*min));
    return false;
  }
  return true;
}

bool FileReader::Bool(const json& obj, const std::string& key, const std::string& where, bool& out,
                      bool required) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  // Strict on type: 0, 1 and "true" are all refused.
  if (!v->is_boolean()) {
    Problem(Dot(where, key), "must be true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool FileReader::String(const json& obj, const std::string& key, const std::string& where,
                        std::string& out, bool required, bool nonEmpty) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  if (!v->is_string()) {
    Problem(Dot(where, key), "must be a text");
    return false;
  }
  const std::string& text = v->get_ref<const std::string&>();
  if (nonEmpty && text.empty()) {
    Problem(Dot(where, key), "is empty");
    return false;
  }
  out = text;
  return true;
}

bool FileReader::Numbers(const json& v, const std::string& at, float* out, size_t n,
                         const char* shape, float limit) {
  return NumbersOf(v, at, nullptr, out, n, shape, limit);
}

// `key` may be null, in which case `where` is already the full name. Passing the two apart lets
// the name be joined only when a problem is worded. `out` needs room for `n` floats and may be
// partly filled on failure, so the callers here read into a local array and copy it on success.
bool FileReader::NumbersOf(const json& v, const std::string& where, const std::string* key,
                           float* out, size_t n, const char* shape, float limit) {
  auto at = [&] { return key ? Dot(where, *key) : where; };
  if (!v.is_array() || v.size() != n) {
    Problem(at(), std::string("must be ") + shape);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) {
      Problem(at(), std::string("must be ") + shape);
      return false;
    }
    out[i] = v[i].get<float>();
    if (!std::isfinite(out[i]) || std::fabs(out[i]) > limit) {
      Problem(at(), std::string("must be ") + shape + " with each within -" + Num(limit) + ".." +
                        Num(limit) + " (one is " + NumText(v[i]) + ")");
      return false;
    }
  }
  return true;
}

bool FileReader::Color(const json& obj, const std::string& key, const std::string& where,
                       engine::Color& out, bool required) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  auto at = [&] { return Dot(where, key); };
  if (v->is_string()) {
    if (!HexColor(v->get_ref<const std::string&>(), out)) {
      Problem(at(), Quote(v->get<std::string>()) + " is no colour (\"#rrggbb\" or \"#rrggbbaa\")");
      return false;
    }
    return true;
  }
  // Alpha starts at 1, so a list of three numbers gives an opaque colour.
  float f[4] = {0, 0, 0, 1};
  const bool shape = v->is_array() && (v->size() == 3 || v->size() == 4);
  // A wrong shape skips `NumbersOf`, so it is reported once, below, with the hex form mentioned
  // too. The size passed on is 3 or 4, which never overruns `f`.
  if (!shape ||
      !NumbersOf(*v, where, &key, f, v->size(), "[r, g, b, a] with each in 0..1", kMaxPlace)) {
    if (!shape) Problem(at(), "must be [r, g, b, a] with each in 0..1, or \"#rrggbb\"");
    return false;
  }
  for (float c : f)
    if (c < 0 || c > 1) {
      Problem(at(), "must be [r, g, b, a] with each in 0..1");
      return false;
    }
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

// Takes digits of either case, and writes `out` only once all have been read. "#ff8000" gives 1,
// 128/255 (about 0.5), 0 and the default alpha 1. The length check leaves whole pairs after the
// '#', so the inner loop stays inside the text.
bool FileReader::HexColor(const std::string& s, engine::Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int v = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char h = s[j];
      int d = (h >= '0' && h <= '9')   ? h - '0'
              : (h >= 'a' && h <= 'f') ? h - 'a' + 10
              : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    c[k] = static_cast<float>(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

std::string FileReader::Num(double f) {
  char buf[32];
  // `%g` keeps six significant digits and drops trailing zeros: 0.5 reads "0.5" and 1000000 reads
  // "1e+06".
  std::snprintf(buf, sizeof buf, "%g", f);
  return buf;
}

bool FileReader::Vec3(const json& obj, const std::string& key, const std::string& where,
                      engine::Vec3& out, bool required, float limit) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  float f[3];
  if (!NumbersOf(*v, where, &key, f, 3, "[x, y, z]", limit)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

// The second number is a z, though it lands in the second component of the `Vec2`. Unlike `Vec3`,
// the limit is fixed at `kMaxPlace`.
bool FileReader::Vec2(const json& obj, const std::string& key, const std::string& where,
                      engine::Vec2& out, bool required) {
  const json* v = Field(obj, key, where, required);
  if (!v) return false;
  float f[2];
  if (!NumbersOf(*v, where, &key, f, 2, "[x, z]", kMaxPlace)) return false;
  out = {f[0], f[1]};
  return true;
}

}  // namespace contentfields
