#include "content/ContentJson.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using nlohmann::json;

namespace {

// The powers of ten a double holds exactly.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactDigits = uint64_t{1} << 53;
constexpr int kDeepest = 200;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class Reader {
 public:
  explicit Reader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(json& out) {
    Space();
    if (!Value(out, 0)) return false;
    Space();
    return p_ == end_;
  }

 private:
  void Space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
      ++p_;
  }

  bool Value(json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return List(out, depth + 1);
      case '"':
        out = json::string_t();
        return Text(out.get_ref<json::string_t&>());
      case 't':
        out = true;
        return Word("true");
      case 'f':
        out = false;
        return Word("false");
      case 'n':
        out = nullptr;
        return Word("null");
      default:
        return Number(out);
    }
  }

  bool Word(const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool Object(json& out, int depth) {
    if (depth > kDeepest) return false;
    ++p_;
    out = json::object();
    json::object_t& object = out.get_ref<json::object_t&>();
    Space();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!Text(key)) return false;
      Space();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      Space();
      // A key given twice keeps its later value, as the general parser does.
      if (!Value(object[std::move(key)], depth)) return false;
      Space();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      Space();
    }
  }

  bool List(json& out, int depth) {
    if (depth > kDeepest) return false;
    ++p_;
    out = json::array();
    json::array_t& list = out.get_ref<json::array_t&>();
    Space();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      list.emplace_back();
      if (!Value(list.back(), depth)) return false;
      Space();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      Space();
    }
  }

  // A text from its opening quote; runs without escapes are copied whole.
  bool Text(std::string& out) {
    ++p_;
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, static_cast<size_t>(p_ - run));
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        out.append(run, static_cast<size_t>(p_ - run));
        if (++p_ == end_) return false;
        char e = 0;
        switch (*p_) {
          case '"':
            e = '"';
            break;
          case '\\':
            e = '\\';
            break;
          case '/':
            e = '/';
            break;
          case 'b':
            e = '\b';
            break;
          case 'f':
            e = '\f';
            break;
          case 'n':
            e = '\n';
            break;
          case 'r':
            e = '\r';
            break;
          case 't':
            e = '\t';
            break;
          default:
            return false;  // "\u" and every escape JSON does not have
        }
        out.push_back(e);
        run = ++p_;
        continue;
      }
      if (c >= 0x80 && !Utf8()) return false;
      if (c < 0x80) ++p_;
    }
  }

  // One character of two to four bytes, well formed as UTF-8 requires (no overlong forms, no
  // surrogates, nothing past U+10FFFF); steps past it.
  bool Utf8() {
    const auto at = [this](ptrdiff_t i) {
      return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0u;
    };
    const unsigned c = at(0);
    unsigned lo = 0x80, hi = 0xBF;
    int more = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    for (int i = 1; i <= more; ++i) {
      const unsigned b = at(i);
      if (b < lo || b > hi) return false;
      lo = 0x80;
      hi = 0xBF;
    }
    p_ += 1 + more;
    return true;
  }

  bool Number(json& out) {
    const char* start = p_;
    const bool minus = *p_ == '-';
    if (minus) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    // The digits as one whole number while it stays exact, and the power of ten it is scaled by.
    uint64_t digits = 0;
    int count = 0;
    int scale = 0;
    auto take = [&](char c) {
      if (count < 19) digits = digits * 10 + static_cast<uint64_t>(c - '0');
      ++count;
    };
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_))
        take(*p_++);
    }
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) {
        take(*p_++);
        --scale;
      }
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      const bool down = p_ != end_ && *p_ == '-';
      if (p_ != end_ && (*p_ == '-' || *p_ == '+')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      int e = 0;
      while (p_ != end_ && IsDigit(*p_)) {
        if (e < 100000) e = e * 10 + (*p_ - '0');
        ++p_;
      }
      scale += down ? -e : e;
    }
    if (whole) {
      // Past 18 digits a number may not fit the general parser's integers: left to it.
      if (count > 18) return false;
      if (minus)
        out = -static_cast<json::number_integer_t>(digits);
      else
        out = static_cast<json::number_unsigned_t>(digits);
      return true;
    }
    // Exact digits scaled by an exact power of ten: one rounding, the one strtod makes.
    if (count <= 19 && digits <= kExactDigits && scale >= -22 && scale <= 22) {
      double v = static_cast<double>(digits);
      v = scale < 0 ? v / kTens[-scale] : v * kTens[scale];
      out = minus ? -v : v;
      return true;
    }
    // The text ends in its NUL, and a number is followed by none of what strtod would read on.
    char* stop = nullptr;
    const double v = std::strtod(start, &stop);
    // The general parser refuses a number past a double's range (it does not turn infinite).
    if (stop != p_ || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool ContentJson::Parse(const std::string& text, json& out) {
  return Reader(text).Document(out);
}
