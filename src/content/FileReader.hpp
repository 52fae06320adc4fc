// Reads the fields of one content file and records every problem as "file: where: what", with
// the words the content checks use ("is missing", "must be a number", ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.hpp"

namespace contentfields {

using nlohmann::json;

// What a level can use, in world units, degrees and seconds; beyond these a number is a typo or
// damage, and near the end of float's range it would turn infinite in the game's arithmetic.
inline constexpr float kMaxPlace = 1000.0f;
inline constexpr float kMaxDegrees = 360.0f;
inline constexpr float kMaxScale = 100.0f;
inline constexpr float kMaxSeconds = 3600.0f;
inline constexpr float kMaxRate = 10.0f;
// Prices, rewards, stars needed, ids, defaults: a million is far past any of them.
inline constexpr int kMaxContentInt = 1000000;

std::string Quote(const std::string& s);

std::string Index(const std::string& where, size_t i);

// Fields of a named thing read "seat \"s1\", HoldPos"; nested fields read "LevelData.MinFov".
std::string Dot(const std::string& where, const std::string& key);

/// Reads one content file's fields and records every problem as "file: where: what" in the list
/// it is given (which must outlive it). Each field reader reports what is wrong and returns
/// whether it set `out`.
class FileReader {
 public:
  FileReader(std::vector<std::string>& problems, std::string file)
      : problems_(&problems), file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  int problemCount() const { return count_; }

  void Problem(const std::string& where, const std::string& what);

  // Parses a file's text; reports a syntax error with its line and column.
  std::optional<json> ParseText(const std::string& text);

  // ---- fields: each reports what is wrong and returns whether `out` was set ----

  const json* Field(const json& obj, const std::string& key, const std::string& where,
                    bool required);

  bool Object(const json& v, const std::string& where);
  bool Array(const json& v, const std::string& where);

  bool Int(const json& obj, const std::string& key, const std::string& where, int& out,
           bool required, std::optional<int> min = std::nullopt, int max = kMaxContentInt);

  bool Float(const json& obj, const std::string& key, const std::string& where, float& out,
             bool required, std::optional<float> min = std::nullopt, float max = kMaxPlace);

  bool Bool(const json& obj, const std::string& key, const std::string& where, bool& out,
            bool required);

  bool String(const json& obj, const std::string& key, const std::string& where, std::string& out,
              bool required, bool nonEmpty = false);

  /// `n` numbers, each finite as a float and within -limit..limit.
  bool Numbers(const json& v, const std::string& at, float* out, size_t n, const char* shape,
               float limit = kMaxPlace);

  bool Vec3(const json& obj, const std::string& key, const std::string& where, engine::Vec3& out,
            bool required, float limit = kMaxPlace);

  bool Vec2(const json& obj, const std::string& key, const std::string& where, engine::Vec2& out,
            bool required);

  bool Color(const json& obj, const std::string& key, const std::string& where, engine::Color& out,
             bool required);

  static bool HexColor(const std::string& s, engine::Color& out);

  /// A number as a problem shows it: six significant digits, as "%g" writes them.
  static std::string Num(double f);
  /// A number as written in the file (as a double: it may be past float's range).
  static std::string NumText(const json& v) { return Num(v.get<double>()); }

 private:
  // Numbers for the field `key` of `where` (null: `where` is the field): its name is made only
  // for a problem, as most fields have none.
  bool NumbersOf(const json& v, const std::string& where, const std::string* key, float* out,
                 size_t n, const char* shape, float limit);

  std::vector<std::string>* problems_;
  std::string file_;
  int count_ = 0;
};

}  // namespace contentfields

using contentfields::FileReader;
