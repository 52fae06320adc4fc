/*
 * Writes bitmaps as small PNG files and can reduce their colours beforehand. Encode chooses
 * palette, RGB or RGBA pixels, runs the rows through six filter choices, and compresses each
 * result to keep the smallest. Compress turns bytes into tokens with Matcher, then WriteBlock
 * codes them with Huffman tables made for that data, through a BitWriter. FewerColours is a
 * separate step that returns a new bitmap, which the caller can pass to Encode or Write. Sorted
 * inputs and fixed tie-breaks keep the output repeatable.
 */
#include "platform/PngPacker.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <queue>
#include <unordered_map>

namespace engine {
namespace {

// ---- Deflate -----------------------------------------------------------------------------------

constexpr int kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kWindow = 32768;
constexpr int kMaxMatch = 258;
// How many earlier places with the same three bytes are tried: the icons are small, so the
// search can afford to be thorough.
constexpr int kChain = 4096;
// A three-byte match further back than this costs more bits than its three literals.
constexpr int kFarForThree = 4096;

// Index of the last base not above `len`, which must be at least 3. Searching from the top gives
// 258 its own code, without extra bits, rather than the one starting at 227. Length 14 gives index
// 9 (base 13), leaving 1 for the extra bit.
int LenCode(int len) {
  int c = 28;
  while (kLenBase[c] > len)
    --c;
  return c;
}

// As LenCode, for distances from 1 up: 6 gives index 4 (base 5), leaving 1 for the extra bit.
int DistCode(int dist) {
  int c = 29;
  while (kDistBase[c] > dist)
    --c;
  return c;
}

// A literal byte (len 0, the byte in dist) or a match of len bytes dist back.
struct Token {
  uint16_t len;
  uint16_t dist;
};

// Finds repeats through hash chains: `head_` holds the newest position for each hash and `prev_`
// links every inserted position to the one before it with the same hash; -1 ends a chain.
// Positions are kept as int32_t, which bounds the input size.
class Matcher {
 public:
  Matcher(const uint8_t* data, size_t size)
      : d_(data), n_(size), head_(1u << kHashBits, -1), prev_(size, -1) {}

  std::vector<Token> Tokens() {
    std::vector<Token> out;
    size_t i = 0;
    while (i < n_) {
      int len = 0, dist = 0;
      // The search has to come before the insert, or position `i` would find itself at distance 0.
      Longest(i, len, dist);
      Insert(i);
      if (len >= 3 && i + 1 < n_) {
        // Lazy matching: a longer match one byte on is worth a literal first.
        int len2 = 0, dist2 = 0;
        Longest(i + 1, len2, dist2);
        // Only the literal is written; the next turn searches again from i + 1 and may put its
        // match off in the same way.
        if (len2 > len) {
          out.push_back({0, d_[i]});
          ++i;
          continue;
        }
      }
      if (len >= 3) {
        out.push_back({static_cast<uint16_t>(len), static_cast<uint16_t>(dist)});
        // Every position inside the match is inserted as well, so later matches can start there.
        // `i` itself is already in its chain, hence the start at 1.
        for (int k = 1; k < len; ++k)
          Insert(i + k);
        i += len;
      } else {
        out.push_back({0, d_[i]});
        ++i;
      }
    }
    return out;
  }

 private:
  static constexpr int kHashBits = 15;

  // Mixes three bytes and keeps the top 15 bits. Different triples can share a hash; that costs
  // time only, because Longest compares the bytes themselves. Needs i + 2 < n_.
  uint32_t Hash(size_t i) const {
    const uint32_t v = d_[i] | (d_[i + 1] << 8) | (d_[i + 2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  void Insert(size_t i) {
    // The last two positions have no three bytes to hash.
    if (i + 2 >= n_) return;
    const uint32_t h = Hash(i);
    prev_[i] = head_[h];
    head_[h] = static_cast<int32_t>(i);
  }

  // Returns the longest earlier match for position `i`, or length 0 when there is none worth
  // using. Among equal lengths the nearest wins, since the chain runs from new to old and only a
  // longer match replaces the best.
  void Longest(size_t i, int& bestLen, int& bestDist) const {
    bestLen = 0;
    bestDist = 0;
    if (i + 2 >= n_) return;
    const int limit = static_cast<int>(std::min<size_t>(kMaxMatch, n_ - i));
    int chain = kChain;
    for (int32_t p = head_[Hash(i)]; p >= 0 && chain-- > 0; p = prev_[p]) {
      const size_t dist = i - static_cast<size_t>(p);
      // Distances only grow along the chain, so everything after this one is out of the window
      // too.
      if (dist > kWindow) break;
      // A candidate that differs at this byte cannot beat the best length, so the full comparison
      // is skipped. The index stays inside the data because the loop ends once `bestLen` reaches
      // `limit`.
      if (bestLen > 0 && d_[p + bestLen] != d_[i + bestLen]) continue;
      int len = 0;
      // The earlier copy may run on past `i`: a run of one repeated byte matches itself at
      // distance 1.
      while (len < limit && d_[p + len] == d_[i + len])
        ++len;
      if (len > bestLen && (len > 3 || dist <= kFarForThree)) {
        bestLen = len;
        bestDist = static_cast<int>(dist);
        if (len == limit) break;
      }
    }
    // Hash collisions can leave a best length of 1 or 2, which the format cannot express as a
    // match.
    if (bestLen < 3) bestLen = 0;
  }

  const uint8_t* d_;
  size_t n_;
  std::vector<int32_t> head_, prev_;
};

// Collects bits in `acc_` and passes on whole bytes, lowest bits first. Between calls fewer than 8
// bits wait there, so another 24 still fit in its 32.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // `count` bits of `bits`, lowest first (up to 24 at a time).
  void Put(uint32_t bits, int count) {
    // `bits` must have nothing set above `count`, or it would spill into the bits that follow.
    acc_ |= bits << used_;
    used_ += count;
    while (used_ >= 8) {
      out_.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      used_ -= 8;
    }
  }
  // Pads the last byte with zero bits, so it belongs at the end of the stream and not between
  // codes.
  void Flush() {
    if (used_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
    acc_ = 0;
    used_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint32_t acc_ = 0;
  int used_ = 0;
};

// Huffman code lengths for `freq`, none longer than `maxBits`; at least two symbols get a code
// so that every decoder accepts the table.
std::vector<uint8_t> CodeLengths(std::vector<uint32_t> freq, int maxBits) {
  const int n = static_cast<int>(freq.size());
  std::vector<int> used;
  for (int s = 0; s < n; ++s)
    if (freq[s] > 0) used.push_back(s);
  // Fills up with the lowest unused symbols at frequency 1. An image without any match, for
  // example, still gets two distance codes.
  for (int s = 0; used.size() < 2 && s < n; ++s)
    if (freq[s] == 0) {
      freq[s] = 1;
      used.push_back(s);
    }
  // Restores symbol order after the filling, since the positions in `used` decide ties in the
  // queue.
  std::sort(used.begin(), used.end());
  // The tree: leaves first, then the joined nodes; ties broken by index, so the same input
  // always gives the same file.
  std::vector<int> parent(used.size() * 2, -1);
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  for (size_t k = 0; k < used.size(); ++k)
    queue.push({freq[used[k]], static_cast<int>(k)});
  int next = static_cast<int>(used.size());
  while (queue.size() > 1) {
    const Item a = queue.top();
    queue.pop();
    const Item b = queue.top();
    queue.pop();
    // The two lightest nodes become children of a new one with their joint weight. The last node
    // made is the root, at index next - 1.
    parent[a.second] = parent[b.second] = next;
    queue.push({a.first + b.first, next++});
  }
  // Depths from the root down (a parent always has a higher index than its children).
  std::vector<int> depth(next, 0);
  for (int k = next - 2; k >= 0; --k)
    depth[k] = depth[parent[k]] + 1;
  std::vector<int> count(std::max(maxBits, static_cast<int>(used.size())) + 2, 0);
  for (size_t k = 0; k < used.size(); ++k)
    ++count[depth[k]];
  // Too deep leaves move up to maxBits; then leaves are moved down until the code is complete.
  for (size_t b = maxBits + 1; b < count.size(); ++b) {
    count[maxBits] += count[b];
    count[b] = 0;
  }
  // Measures how much of the code space the lengths take, in units of the longest code: a leaf at
  // depth b uses 2^(maxBits - b), and a complete code adds up to 2^maxBits.
  uint32_t total = 0;
  for (int b = maxBits; b > 0; --b)
    total += static_cast<uint32_t>(count[b]) << (maxBits - b);
  // Each round takes one leaf from the bottom and hangs it beside a shallower one, which sinks a
  // level: the number of leaves stays, the total drops by 1. With maxBits 3, depths 1, 2, 3, 4, 4
  // are first cut to 1, 2, 3, 3, 3 with a total of 9; one round gives 1, 3, 3, 3, 3 and the total
  // 8.
  while (total != (1u << maxBits)) {
    --count[maxBits];
    for (int b = maxBits - 1; b > 0; --b)
      if (count[b] > 0) {
        --count[b];
        count[b + 1] += 2;
        break;
      }
    --total;
  }
  // The most frequent symbols take the shortest codes.
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] > freq[b]; });
  std::vector<uint8_t> lengths(n, 0);
  size_t k = 0;
  // The counts add up to the number of used symbols, so `k` ends exactly at the end of `used`.
  // Unused symbols keep length 0, meaning no code.
  for (int b = 1; b <= maxBits; ++b)
    for (int c = 0; c < count[b]; ++c)
      lengths[used[k++]] = static_cast<uint8_t>(b);
  return lengths;
}

// Canonical codes for `lengths`, bit-reversed for the lowest-bit-first writer.
std::vector<uint16_t> Codes(const std::vector<uint8_t>& lengths) {
  int blCount[16] = {0};
  for (uint8_t l : lengths)
    if (l) ++blCount[l];
  int nextCode[16] = {0};
  // Finds the first code of each length. Lengths 2, 1, 3, 3 start at 2 for length 2 and 6 for
  // length 3, so the symbols get 10, 0, 110 and 111 in binary.
  for (int b = 1, code = 0; b < 16; ++b) {
    code = (code + blCount[b - 1]) << 1;
    nextCode[b] = code;
  }
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    const int l = lengths[s];
    if (!l) continue;
    const int code = nextCode[l]++;
    int rev = 0;
    // Huffman codes are read from their top bit while BitWriter sends the lowest first, so 110 is
    // stored as 011.
    for (int b = 0; b < l; ++b)
      rev |= ((code >> b) & 1) << (l - 1 - b);
    codes[s] = static_cast<uint16_t>(rev);
  }
  return codes;
}

// Writes one Deflate block with its own Huffman tables. It goes over the tokens twice: first to
// count symbols, so the tables can be made and sent, then to write the codes. The order of the Put
// calls is the format itself.
void WriteBlock(BitWriter& bits, const std::vector<Token>& tokens, bool last) {
  std::vector<uint32_t> litFreq(286, 0), distFreq(30, 0);
  for (const Token& t : tokens) {
    if (t.len == 0) {
      ++litFreq[t.dist];
    } else {
      ++litFreq[257 + LenCode(t.len)];
      ++distFreq[DistCode(t.dist)];
    }
  }
  // Symbol 256 ends the block. It occurs once and needs a code although no token stands for it.
  litFreq[256] = 1;
  const std::vector<uint8_t> litLen = CodeLengths(litFreq, 15), distLen = CodeLengths(distFreq, 15);
  // Trailing symbols without a code are not sent. The format needs at least 257 literal lengths
  // and one distance length.
  int hlit = 286, hdist = 30;
  while (hlit > 257 && litLen[hlit - 1] == 0)
    --hlit;
  while (hdist > 1 && distLen[hdist - 1] == 0)
    --hdist;
  // Both tables are coded as one sequence, so a run may cross from the literal lengths into the
  // distance lengths.
  std::vector<uint8_t> all(litLen.begin(), litLen.begin() + hlit);
  all.insert(all.end(), distLen.begin(), distLen.begin() + hdist);

  // The lengths run-length coded: 16 repeats the last length 3-6 times, 17 and 18 write runs
  // of zeros (3-10, 11-138).
  struct Rle {
    int symbol, extra;
  };
  std::vector<Rle> rle;
  for (size_t i = 0; i < all.size();) {
    const uint8_t v = all[i];
    size_t run = 1;
    while (i + run < all.size() && all[i + run] == v)
      ++run;
    i += run;
    if (v == 0) {
      // A run of 140 zeros becomes one 18 for 138 of them; the remaining 2 are too few for a 17
      // and are written singly below.
      while (run >= 11) {
        const size_t r = std::min<size_t>(run, 138);
        rle.push_back({18, static_cast<int>(r - 11)});
        run -= r;
      }
      if (run >= 3) {
        rle.push_back({17, static_cast<int>(run - 3)});
        run = 0;
      }
    } else {
      // The value has to be written once before 16 can repeat it. Eight equal lengths become the
      // value, a 16 for six more, and one written singly.
      rle.push_back({v, 0});
      --run;
      while (run >= 3) {
        const size_t r = std::min<size_t>(run, 6);
        rle.push_back({16, static_cast<int>(r - 3)});
        run -= r;
      }
    }
    for (; run > 0; --run)
      rle.push_back({v, 0});
  }
  std::vector<uint32_t> clFreq(19, 0);
  for (const Rle& r : rle)
    ++clFreq[r.symbol];
  // These lengths are sent in three bits each, so none may exceed 7.
  const std::vector<uint8_t> clLen = CodeLengths(clFreq, 7);
  const std::vector<uint16_t> clCode = Codes(clLen);
  // The order in which the format sends the lengths of the run-length symbols. Only zeros at its
  // end can be dropped, and at least four entries are sent.
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  int hclen = 19;
  while (hclen > 4 && clLen[kOrder[hclen - 1]] == 0)
    --hclen;

  bits.Put(last ? 1 : 0, 1);
  // Block type 2: the Huffman tables travel with the block.
  bits.Put(2, 2);
  bits.Put(hlit - 257, 5);
  bits.Put(hdist - 1, 5);
  bits.Put(hclen - 4, 4);
  for (int k = 0; k < hclen; ++k)
    bits.Put(clLen[kOrder[k]], 3);
  // Extra bits for the symbols 16, 17 and 18, enough for the counts 3-6, 3-10 and 11-138.
  static constexpr int kRleExtra[3] = {2, 3, 7};
  for (const Rle& r : rle) {
    bits.Put(clCode[r.symbol], clLen[r.symbol]);
    if (r.symbol >= 16) bits.Put(r.extra, kRleExtra[r.symbol - 16]);
  }

  const std::vector<uint16_t> litCode = Codes(litLen), distCode = Codes(distLen);
  for (const Token& t : tokens) {
    if (t.len == 0) {
      bits.Put(litCode[t.dist], litLen[t.dist]);
      continue;
    }
    // Length 14 at distance 6 is written as symbol 266 with extra bit 1, then distance code 4 with
    // extra bit 1.
    const int lc = LenCode(t.len), dc = DistCode(t.dist);
    bits.Put(litCode[257 + lc], litLen[257 + lc]);
    bits.Put(t.len - kLenBase[lc], kLenExtra[lc]);
    bits.Put(distCode[dc], distLen[dc]);
    bits.Put(t.dist - kDistBase[dc], kDistExtra[dc]);
  }
  bits.Put(litCode[256], litLen[256]);
}

// Two running sums modulo 65521; the second adds up the first, which makes the order of the bytes
// count. The single byte 97 gives 98 in both halves, and empty data gives 1.
uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// ---- PNG ---------------------------------------------------------------------------------------

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  // Built on the first call and kept: the effect of each byte value on the checksum, so the loop
  // below handles a byte at a time instead of a bit.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverted on the way in and again on the way out, so an earlier result can be passed as `crc`
  // to continue over more data.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i)
    crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Highest byte first, as PNG and the zlib checksum need it: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8)
    out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutU32(png, static_cast<uint32_t>(data.size()));
  // Marks the start of the type: the checksum covers type and data but not the length, and the
  // length counts the data alone.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutU32(png, Crc32(&png[start], png.size() - start));
}

// Picks whichever of left (a), above (b) and above-left (c) lies nearest to a + b - c, with ties
// going in that order, as decoders repeat the choice. For 10, 20 and 12 the estimate is 18, so 20
// is returned.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// One row through filter `f` (0 none, 1 sub, 2 up, 3 average, 4 Paeth), its type byte first.
void FilterRow(int f, const uint8_t* row, const uint8_t* above, size_t len, int bpp,
               std::vector<uint8_t>& out) {
  out.push_back(static_cast<uint8_t>(f));
  for (size_t i = 0; i < len; ++i) {
    // Neighbours are taken `bpp` bytes back, so a channel is compared with the same channel. Those
    // outside the image count as 0.
    const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
    const int b = above ? above[i] : 0;
    const int c = above && i >= static_cast<size_t>(bpp) ? above[i - bpp] : 0;
    int pred = 0;
    switch (f) {
      case 1:
        pred = a;
        break;
      case 2:
        pred = b;
        break;
      case 3:
        pred = (a + b) / 2;
        break;
      case 4:
        pred = Paeth(a, b, c);
        break;
      default:
        break;
    }
    // The difference wraps modulo 256 (3 - 5 is stored as 254) and the decoder's addition wraps
    // back.
    out.push_back(static_cast<uint8_t>(row[i] - pred));
  }
}

// The rows filtered: `choice` 0-4 uses that filter for every row, 5 picks per row the filter
// whose bytes, read as signed, sum smallest.
std::vector<uint8_t> Filtered(const std::vector<uint8_t>& raw, size_t stride, int rows, int bpp,
                              int choice) {
  std::vector<uint8_t> out, trial;
  out.reserve(raw.size() + rows);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = &raw[y * stride];
    const uint8_t* above = y > 0 ? row - stride : nullptr;
    if (choice < 5) {
      FilterRow(choice, row, above, stride, bpp, out);
      continue;
    }
    uint64_t best = UINT64_MAX;
    std::vector<uint8_t> bestRow;
    for (int f = 0; f < 5; ++f) {
      trial.clear();
      FilterRow(f, row, above, stride, bpp, trial);
      uint64_t sum = 0;
      // Skips the filter's type byte. Read as signed, 254 counts as 2, so small steps down weigh
      // as little as small steps up.
      for (size_t i = 1; i < trial.size(); ++i)
        sum += std::abs(static_cast<int8_t>(trial[i]));
      if (sum < best) {
        best = sum;
        bestRow.swap(trial);
      }
    }
    out.insert(out.end(), bestRow.begin(), bestRow.end());
  }
  return out;
}

// Packs a pixel into one number, red lowest and alpha highest. Code that takes keys apart
// elsewhere relies on this layout.
uint32_t Key(const uint8_t* px) {
  return px[0] | (px[1] << 8) | (px[2] << 16) | (static_cast<uint32_t>(px[3]) << 24);
}

// ---- Colours -----------------------------------------------------------------------------------

// How far apart two colours look: green counts most, then blue, then red; alpha most of all,
// and an opaque pixel never takes a see-through colour (nor the other way round), since a
// phone's home screen puts its own backdrop under those.
constexpr float kWeight[4] = {2, 4, 3, 6};

// One distinct colour: its channels in the order of Key, and the number of pixels that have it.
struct Entry {
  float c[4];
  double weight;
};

float Distance(const float* a, const float* b) {
  float d = 0;
  for (int k = 0; k < 4; ++k)
    d += kWeight[k] * (a[k] - b[k]) * (a[k] - b[k]);
  // The penalty outweighs any difference in the channels, which is at most 15 * 255 * 255 =
  // 975375. The limit is 254.5 rather than 255 because centres can hold fractions.
  if ((a[3] >= 254.5f) != (b[3] >= 254.5f)) d += 1e9f;
  return d;
}

}  // namespace

// Builds a zlib stream: two header bytes, all the data as a single final block, then the Adler-32
// of the uncompressed bytes.
std::vector<uint8_t> PngPacker::Compress(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out = {0x78, 0xda};
  Matcher matcher(data, size);
  const std::vector<Token> tokens = matcher.Tokens();
  BitWriter bits(out);
  WriteBlock(bits, tokens, true);
  bits.Flush();
  PutU32(out, Adler32(data, size));
  return out;
}

std::vector<uint8_t> PngPacker::Encode(const Bitmap& image) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return {};
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  std::unordered_map<uint32_t, int> index;
  bool opaque = true;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* px = &image.rgba[i * 4];
    if (px[3] != 255) opaque = false;
    // Stops adding at 257 colours, which is enough to know that a palette will not do. The loop
    // still runs on, as `opaque` depends on every pixel.
    if (index.size() <= 256) index.emplace(Key(px), 0);
  }
  const bool indexed = index.size() <= 256;
  std::vector<uint8_t> raw, palette, alpha;
  int bpp = 0;
  if (indexed) {
    // See-through colours first, so the alpha table stops after them; then darkest first.
    std::vector<uint32_t> colours;
    for (const auto& [key, unused] : index)
      colours.push_back(key);
    // False sorts before true, so colours with alpha below 255 come first. The luma is multiplied
    // by 256 so that alpha only decides between equal brightness.
    const auto rank = [](uint32_t k) {
      const int a = k >> 24;
      const int luma = 2 * (k & 0xff) + 4 * ((k >> 8) & 0xff) + 3 * ((k >> 16) & 0xff);
      return std::pair{a == 255, luma * 256 + a};
    };
    std::sort(colours.begin(), colours.end(), [&](uint32_t a, uint32_t b) {
      return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    for (size_t k = 0; k < colours.size(); ++k) {
      index[colours[k]] = static_cast<int>(k);
      for (int c = 0; c < 3; ++c)
        palette.push_back(static_cast<uint8_t>(colours[k] >> (8 * c)));
      // Holds one entry for each leading see-through colour; palette entries beyond the end of
      // this table count as opaque.
      if ((colours[k] >> 24) != 255) alpha.push_back(static_cast<uint8_t>(colours[k] >> 24));
    }
    raw.resize(pixels);
    for (size_t i = 0; i < pixels; ++i)
      raw[i] = static_cast<uint8_t>(index[Key(&image.rgba[i * 4])]);
    bpp = 1;
  } else {
    // Alpha is dropped when every pixel is opaque: only the first three bytes of each are copied.
    bpp = opaque ? 3 : 4;
    raw.reserve(pixels * bpp);
    for (size_t i = 0; i < pixels; ++i)
      raw.insert(raw.end(), &image.rgba[i * 4], &image.rgba[i * 4] + bpp);
  }
  // Each way of filtering the rows is compressed, and the smallest kept.
  const size_t stride = static_cast<size_t>(image.width) * bpp;
  std::vector<uint8_t> best;
  for (int choice = 0; choice <= 5; ++choice) {
    const std::vector<uint8_t> rows = Filtered(raw, stride, image.height, bpp, choice);
    std::vector<uint8_t> z = Compress(rows.data(), rows.size());
    if (best.empty() || z.size() < best.size()) best.swap(z);
  }

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  header.push_back(8);
  // Colour type: 3 for a palette, 2 for RGB, 6 for RGBA. It must agree with the `bpp` used for the
  // rows.
  header.push_back(indexed ? 3 : opaque ? 2 : 6);
  header.insert(header.end(), {0, 0, 0});
  Chunk(png, "IHDR", header);
  // The order matters to decoders: the palette, then its alpha table, both before the pixel data.
  if (indexed) {
    Chunk(png, "PLTE", palette);
    if (!alpha.empty()) Chunk(png, "tRNS", alpha);
  }
  Chunk(png, "IDAT", best);
  Chunk(png, "IEND", {});
  return png;
}

bool PngPacker::Write(const std::string& path, const Bitmap& image) {
  const std::vector<uint8_t> png = Encode(image);
  if (png.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first in the expression so the file is closed even after a short write. Its
  // result counts too, because buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

Bitmap PngPacker::FewerColours(const Bitmap& image, int colours) {
  colours = std::clamp(colours, 2, 256);
  Bitmap out = image;
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return out;
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  // Every clear pixel is the same clear colour, which keeps a place of its own.
  bool anyClear = false;
  std::unordered_map<uint32_t, double> counts;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* px = &out.rgba[i * 4];
    if (px[3] == 0) {
      px[0] = px[1] = px[2] = 0;
      anyClear = true;
      continue;
    }
    counts[Key(px)] += 1;
  }
  // Few enough colours already: the copy is returned with only its clear pixels made uniform.
  if (counts.size() + (anyClear ? 1 : 0) <= static_cast<size_t>(colours)) return out;
  const int budget = colours - (anyClear ? 1 : 0);

  std::vector<std::pair<uint32_t, double>> sorted(counts.begin(), counts.end());
  // The map's order is unspecified; sorting by key makes the same image give the same result.
  std::sort(sorted.begin(), sorted.end());
  std::vector<Entry> seen;
  seen.reserve(sorted.size());
  for (const auto& [key, n] : sorted)
    seen.push_back({{static_cast<float>(key & 0xff), static_cast<float>((key >> 8) & 0xff),
                     static_cast<float>((key >> 16) & 0xff), static_cast<float>(key >> 24)},
                    n});

  // Median cut: the box whose colours are furthest from their mean is halved across its
  // widest channel at its weighted middle, until there are `budget` boxes.
  struct Box {
    // A half-open range in `seen`. Boxes do not overlap and together cover the whole list.
    size_t begin, end;
    double error;
    int channel;
  };
  const auto measure = [&](Box& b) {
    double sum[4] = {0, 0, 0, 0}, sq[4] = {0, 0, 0, 0}, w = 0;
    for (size_t i = b.begin; i < b.end; ++i)
      for (int k = 0; k < 4; ++k) {
        sum[k] += seen[i].weight * seen[i].c[k];
        sq[k] += seen[i].weight * seen[i].c[k] * seen[i].c[k];
        if (k == 0) w += seen[i].weight;
      }
    b.error = 0;
    double widest = -1;
    for (int k = 0; k < 4; ++k) {
      // The weighted sum of squared distances from the box's mean in this channel, found from
      // running sums without a second pass.
      const double spread = kWeight[k] * (sq[k] - sum[k] * sum[k] / w);
      b.error += spread;
      if (spread > widest) {
        widest = spread;
        b.channel = k;
      }
    }
    // A single colour cannot be split, so its box ranks below all others and ends the loop if it
    // is the worst left.
    if (b.end - b.begin < 2) b.error = -1;
  };
  std::vector<Box> boxes = {{0, seen.size(), 0, 0}};
  measure(boxes[0]);
  while (static_cast<int>(boxes.size()) < budget) {
    auto worst = std::max_element(boxes.begin(), boxes.end(),
                                  [](const Box& a, const Box& b) { return a.error < b.error; });
    if (worst->error <= 0) break;
    Box box = *worst;
    const int ch = box.channel;
    // Reorders only this box's own range, so the ranges of the other boxes stay valid.
    std::stable_sort(seen.begin() + box.begin, seen.begin() + box.end,
                     [ch](const Entry& a, const Entry& b) { return a.c[ch] < b.c[ch]; });
    double total = 0, run = 0;
    for (size_t i = box.begin; i < box.end; ++i)
      total += seen[i].weight;
    // The cut leaves at least one colour on each side. With weights 1, 1, 6 half the total is not
    // reached before the last colour, so the cut falls just before it.
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      run += seen[i].weight;
      cut = i + 1;
      if (run >= total / 2) break;
    }
    Box low{box.begin, cut, 0, 0}, high{cut, box.end, 0, 0};
    measure(low);
    measure(high);
    *worst = low;
    // Comes after the write through `worst`, as growing the vector may invalidate that iterator.
    boxes.push_back(high);
  }
  std::vector<std::array<float, 4>> centre(boxes.size());
  for (size_t b = 0; b < boxes.size(); ++b) {
    double sum[4] = {0, 0, 0, 0}, w = 0;
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      for (int k = 0; k < 4; ++k)
        sum[k] += seen[i].weight * seen[i].c[k];
      w += seen[i].weight;
    }
    for (int k = 0; k < 4; ++k)
      centre[b][k] = static_cast<float>(sum[k] / w);
  }

  // A few rounds of moving each colour to its nearest centre and each centre to the mean of
  // its colours.
  std::vector<int> nearest(seen.size(), 0);
  const auto assign = [&] {
    for (size_t i = 0; i < seen.size(); ++i) {
      float best = 1e30f;
      for (size_t b = 0; b < centre.size(); ++b) {
        const float d = Distance(seen[i].c, centre[b].data());
        if (d < best) {
          best = d;
          nearest[i] = static_cast<int>(b);
        }
      }
    }
  };
  for (int round = 0; round < 6; ++round) {
    assign();
    std::vector<std::array<double, 5>> sums(centre.size(), {0, 0, 0, 0, 0});
    for (size_t i = 0; i < seen.size(); ++i) {
      for (int k = 0; k < 4; ++k)
        sums[nearest[i]][k] += seen[i].weight * seen[i].c[k];
      sums[nearest[i]][4] += seen[i].weight;
    }
    // A centre that no colour chose stays where it is, which avoids dividing by a zero weight.
    for (size_t b = 0; b < centre.size(); ++b)
      if (sums[b][4] > 0)
        for (int k = 0; k < 4; ++k)
          centre[b][k] = static_cast<float>(sums[b][k] / sums[b][4]);
  }
  // The centres as bytes, and each colour to its nearest one.
  for (auto& c : centre)
    for (float& v : c)
      v = std::clamp(std::round(v), 0.0f, 255.0f);
  // Assigned once more because the last update and the rounding moved the centres.
  assign();
  std::unordered_map<uint32_t, uint32_t> to;
  for (size_t i = 0; i < seen.size(); ++i) {
    const auto& c = centre[nearest[i]];
    // Rebuilds the key of the original colour; floats hold 0..255 exactly, so it equals what Key
    // gave.
    const uint32_t from =
        static_cast<uint32_t>(seen[i].c[0]) | (static_cast<uint32_t>(seen[i].c[1]) << 8) |
        (static_cast<uint32_t>(seen[i].c[2]) << 16) | (static_cast<uint32_t>(seen[i].c[3]) << 24);
    to[from] = static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) |
               (static_cast<uint32_t>(c[2]) << 16) | (static_cast<uint32_t>(c[3]) << 24);
  }
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* px = &out.rgba[i * 4];
    // Clear pixels were left out of the counting and have no entry in `to`.
    if (px[3] == 0) continue;
    const uint32_t v = to[Key(px)];
    for (int k = 0; k < 4; ++k)
      px[k] = static_cast<uint8_t>(v >> (8 * k));
  }
  return out;
}

}  // namespace engine
