#include "graphics/jpeg_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/picture.h"

namespace {

// Position k of a block in the stream is natural (row-major) index kZigZag[k].
constexpr uint8_t kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// round(16384 f(i) f(j)) with f(0) = 1 and f(k) = cos(k pi / 16) sqrt(2): the
// scale factors of the fast transform, folded into dequantisation.
constexpr int32_t kPrescale[64] = {
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,  22725, 31521, 29692, 26722, 22725,
    17855, 12299, 6270,  21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906,  19266, 26722,
    25172, 22654, 19266, 15137, 10426, 5315,  16384, 22725, 21407, 19266, 16384, 12873, 8867,
    4520,  12873, 17855, 16819, 15137, 12873, 10114, 6967,  3552,  8867,  12299, 11585, 10426,
    8867,  6967,  4799,  2446,  4520,  6270,  5906,  5315,  4520,  3552,  2446,  1247};

// Codes of up to this many bits decode with one table look-up.
constexpr int kLookupBits = 9;

// A canonical Huffman table as the stream defines it, with a look-up table
// that gives the same answer as growing the code bit by bit.
struct HuffmanTable {
  int32_t first[17];  // first code of each length, -1 when the length has none
  int32_t after[17];  // the code after the last of each length
  int32_t index[17];  // index of the length's first symbol
  uint8_t symbols[256];
  // Per kLookupBits-bit prefix: length << 8 | symbol, or 0 when no code of
  // up to kLookupBits bits matches.
  uint16_t lookup[1 << kLookupBits];
};

struct Component {
  int h = 1, v = 1, quant = 0;
};

int16_t Wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }

// The high half of a 16 x 16-bit product.
int16_t MulHigh(int16_t a, int16_t b) { return int16_t((int32_t(a) * int32_t(b)) >> 16); }

// Multiplications of the transform: 16-bit fixed point keeping the high half.
int16_t M1414(int16_t a) { return MulHigh(Wrap16(a * 4), 23170); }
int16_t M1847(int16_t a) { return MulHigh(Wrap16(a * 4), 30274); }
int16_t M1082(int16_t a) { return MulHigh(Wrap16(a * 4), 17734); }
int16_t MNeg2613(int16_t a) { return MulHigh(Wrap16(a * 8), -21407); }

// One pass of the AAN inverse transform over eight lanes at once: lane j of
// c[i] is element i of vector j. All arithmetic wraps at 16 bits.
void IdctPass(int16_t (&c)[8][8]) {
  for (int j = 0; j < 8; ++j) {
    int16_t c0 = c[0][j], c1 = c[1][j], c2 = c[2][j], c3 = c[3][j];
    int16_t c4 = c[4][j], c5 = c[5][j], c6 = c[6][j], c7 = c[7][j];
    int16_t tmp10 = Wrap16(c0 + c4), tmp11 = Wrap16(c0 - c4);
    int16_t tmp13 = Wrap16(c2 + c6);
    int16_t tmp12 = Wrap16(M1414(Wrap16(c2 - c6)) - tmp13);
    int16_t tmp0 = Wrap16(tmp10 + tmp13), tmp3 = Wrap16(tmp10 - tmp13);
    int16_t tmp1 = Wrap16(tmp11 + tmp12), tmp2 = Wrap16(tmp11 - tmp12);
    int16_t z13 = Wrap16(c5 + c3), z10 = Wrap16(c5 - c3);
    int16_t z11 = Wrap16(c1 + c7), z12 = Wrap16(c1 - c7);
    int16_t tmp7 = Wrap16(z11 + z13);
    int16_t otmp11 = M1414(Wrap16(z11 - z13));
    int16_t z5 = M1847(Wrap16(z10 + z12));
    int16_t otmp10 = Wrap16(M1082(z12) - z5);
    int16_t otmp12 = Wrap16(MNeg2613(z10) + z5);
    int16_t tmp6 = Wrap16(otmp12 - tmp7);
    int16_t tmp5 = Wrap16(otmp11 - tmp6);
    int16_t tmp4 = Wrap16(otmp10 + tmp5);
    c[0][j] = Wrap16(tmp0 + tmp7);
    c[1][j] = Wrap16(tmp1 + tmp6);
    c[2][j] = Wrap16(tmp2 + tmp5);
    c[3][j] = Wrap16(tmp3 - tmp4);
    c[4][j] = Wrap16(tmp3 + tmp4);
    c[5][j] = Wrap16(tmp2 - tmp5);
    c[6][j] = Wrap16(tmp1 - tmp6);
    c[7][j] = Wrap16(tmp0 - tmp7);
  }
}

void Transpose(int16_t (&c)[8][8]) {
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j) std::swap(c[i][j], c[j][i]);
}

// Bits of the entropy-coded data, most significant first, with the stuffed
// zero after each 0xFF removed. At a marker or the end of the data the reader
// supplies zero bits and counts them, so that a scan that needs more bits than
// the data holds can be told apart from one that does not.
class BitReader {
 public:
  BitReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

  // Makes at least n (at most 56) bits readable without further checks.
  void Ensure(int n) {
    if (bits_ < n) Fill();
  }
  // The next n bits (1..32), once Ensure has made them readable.
  uint32_t Peek(int n) const { return uint32_t(buffer_ >> (64 - n)); }
  uint32_t Take(int n) {
    uint32_t v = uint32_t(buffer_ >> (64 - n));
    Skip(n);
    return v;
  }
  void Skip(int n) {
    buffer_ <<= n;
    bits_ -= n;
  }

  // True once a read took a bit that the data does not hold.
  bool Overrun() const { return padding_ > bits_; }
  // Drops what is left of the current byte and steps past the next marker;
  // false when there is none.
  bool Restart() {
    buffer_ = 0;
    bits_ = 0;
    padding_ = 0;
    marker_ = false;
    for (; p_ + 1 < end_; ++p_) {
      if (p_[0] == 0xFF && p_[1] != 0x00 && p_[1] != 0xFF) {
        p_ += 2;
        return true;
      }
    }
    p_ = end_;
    return false;
  }

 private:
  void Fill() {
    while (bits_ <= 56) {
      uint64_t byte = 0;
      if (marker_ || p_ >= end_) {
        padding_ += 8;
      } else if (p_[0] != 0xFF) {
        byte = *p_++;
      } else if (p_ + 1 < end_ && p_[1] == 0x00) {
        byte = 0xFF;
        p_ += 2;
      } else {
        marker_ = true;
        continue;
      }
      buffer_ |= byte << (56 - bits_);
      bits_ += 8;
    }
  }

  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buffer_ = 0;
  int bits_ = 0;
  int padding_ = 0;  // zero bits supplied past the data, at the buffer's tail
  bool marker_ = false;
};

class JpegDecoder {
 public:
  JpegDecoder() {
    for (HuffmanTable* t : {&dc_[0], &dc_[1], &ac_[0], &ac_[1]}) {
      std::fill(std::begin(t->first), std::end(t->first), -1);
      std::fill(std::begin(t->after), std::end(t->after), -1);
      std::fill(std::begin(t->index), std::end(t->index), 0);
      std::fill(std::begin(t->symbols), std::end(t->symbols), 0);
      std::fill(std::begin(t->lookup), std::end(t->lookup), 0);
    }
  }

  int Decode(const uint8_t* data, size_t size, CPicture* picture);

 private:
  bool ReadFrame(const uint8_t* s, size_t length, CPicture* picture);
  bool ReadHuffmanTables(const uint8_t* s, size_t length);
  bool ReadQuantTables(const uint8_t* s, size_t length);
  bool DecodeScan(const uint8_t* s, size_t length, const uint8_t* end, CPicture* picture);
  // Decodes one block's coefficients into a zeroed buffer; last is the
  // highest position written.
  bool DecodeBlock(BitReader& bits, const HuffmanTable& dc, const HuffmanTable& ac, int32_t& predictor,
                   int32_t (&coefficients)[64], int& last);
  // Leaves the coefficient buffer zeroed again.
  void Transform(int32_t (&coefficients)[64], int last, const int16_t* quant, int16_t (&out)[8][8]);
  void ConvertMcu(int h0, int v0, uint32_t* out);
  void ClearCoefficients() { std::memset(coefficients_, 0, sizeof coefficients_); }

  int restartInterval_ = 0;
  int width_ = 0, height_ = 0;
  bool haveFrame_ = false;
  Component components_[3];
  int16_t quant_[4][64] = {};
  HuffmanTable dc_[2], ac_[2];
  // Work area: one MCU's coefficients, samples and pixels.
  int32_t coefficients_[6][64] = {};
  int last_[6] = {};
  int16_t luma_[4][8][8];
  int16_t cb_[8][8], cr_[8][8];
  uint32_t mcuPixels_[16 * 16];
};

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

int JpegDecoder::Decode(const uint8_t* data, size_t size, CPicture* picture) {
  restartInterval_ = 0;
  haveFrame_ = false;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  for (;;) {
    // Next marker: 0xFF and a byte that is neither 0x00 nor 0xFF.
    while (p + 1 < end && !(p[0] == 0xFF && p[1] != 0x00 && p[1] != 0xFF)) ++p;
    if (p + 1 >= end) return 0;
    uint8_t code = p[1];
    p += 2;
    if (code == 0xD8) continue;
    if (code == 0xD9) return 1;
    // Markers without a segment (TEM, RSTn) outside a scan carry nothing.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
    if (end - p < 2) return 0;
    size_t length = ReadU16(p);
    if (length < 2 || length > size_t(end - p)) return 0;
    const uint8_t* segment = p + 2;
    size_t body = length - 2;
    p += length;
    switch (code) {
      case 0xC0:
        if (!ReadFrame(segment, body, picture)) return 0;
        break;
      case 0xC4:
        if (!ReadHuffmanTables(segment, body)) return 0;
        break;
      case 0xDB:
        if (!ReadQuantTables(segment, body)) return 0;
        break;
      case 0xDD:
        if (body < 2) return 0;
        restartInterval_ = ReadU16(segment);
        break;
      case 0xDA:
        return DecodeScan(segment, body, end, picture) ? 1 : 0;
      default:
        // Other frame types (progressive, extended, lossless, arithmetic)
        // are outside what this decoder reads.
        if ((code >= 0xC1 && code <= 0xCF) && code != 0xC4 && code != 0xC8 && code != 0xCC) return 0;
        break;
    }
  }
}

bool JpegDecoder::ReadFrame(const uint8_t* s, size_t length, CPicture* picture) {
  if (length < 6 + 9) return false;
  int precision = s[0];
  int height = ReadU16(s + 1), width = ReadU16(s + 3);
  if (precision != 8 || s[5] != 3 || width == 0 || height == 0) return false;
  for (int i = 0; i < 3; ++i) {
    const uint8_t* c = s + 6 + 3 * i;
    Component& comp = components_[i];
    comp.h = c[1] >> 4;
    comp.v = c[1] & 15;
    comp.quant = c[2];
    if (comp.quant > 3) return false;
  }
  // Luminance 1 or 2 times the chroma each way; chroma 1 x 1.
  const Component& y = components_[0];
  if (y.h < 1 || y.h > 2 || y.v < 1 || y.v > 2) return false;
  for (int i = 1; i < 3; ++i)
    if (components_[i].h != 1 || components_[i].v != 1) return false;
  if (!picture->Resize(width, height)) return false;
  width_ = width;
  height_ = height;
  haveFrame_ = true;
  return true;
}

bool JpegDecoder::ReadHuffmanTables(const uint8_t* s, size_t length) {
  size_t at = 0;
  while (at < length) {
    if (length - at < 17) return false;
    int tc = s[at] >> 4, th = s[at] & 15;
    if (tc > 1 || th > 1) return false;
    const uint8_t* counts = s + at + 1;
    size_t total = 0;
    for (int i = 0; i < 16; ++i) total += counts[i];
    if (total > 256 || length - at - 17 < total) return false;
    HuffmanTable& t = tc == 0 ? dc_[th] : ac_[th];
    std::memcpy(t.symbols, s + at + 17, total);
    int32_t code = 0, index = 0;
    for (int len = 1; len <= 16; ++len) {
      int n = counts[len - 1];
      t.first[len] = n ? code : -1;
      t.index[len] = index;
      code += n;
      index += n;
      t.after[len] = code;
      code *= 2;
    }
    // The look-up table answers each prefix as the bit-by-bit search would.
    for (uint32_t prefix = 0; prefix < (1u << kLookupBits); ++prefix) {
      t.lookup[prefix] = 0;
      for (int len = 1; len <= kLookupBits; ++len) {
        int32_t c = int32_t(prefix >> (kLookupBits - len));
        if (t.first[len] >= 0 && c >= t.first[len] && c < t.after[len]) {
          t.lookup[prefix] = uint16_t(len << 8 | t.symbols[t.index[len] + c - t.first[len]]);
          break;
        }
      }
    }
    at += 17 + total;
  }
  return true;
}

bool JpegDecoder::ReadQuantTables(const uint8_t* s, size_t length) {
  size_t at = 0;
  while (at < length) {
    bool wide = s[at] > 15;
    int16_t* q = quant_[s[at] & 3];
    size_t need = wide ? 128 : 64;
    if (length - at - 1 < need) return false;
    const uint8_t* v = s + at + 1;
    for (int k = 0; k < 64; ++k) q[kZigZag[k]] = wide ? int16_t(ReadU16(v + 2 * k)) : int16_t(v[k]);
    at += 1 + need;
  }
  return true;
}

// Decodes one symbol from at least 16 readable bits; -1 when no code of up
// to 16 bits matches.
int DecodeSymbol(BitReader& bits, const HuffmanTable& t) {
  uint32_t prefix = bits.Peek(16);
  uint16_t hit = t.lookup[prefix >> (16 - kLookupBits)];
  int len = hit >> 8, symbol = hit & 0xFF;
  if (!hit) {
    for (len = kLookupBits + 1; len <= 16; ++len) {
      int32_t c = int32_t(prefix >> (16 - len));
      if (t.first[len] >= 0 && c >= t.first[len] && c < t.after[len]) break;
    }
    if (len > 16) return -1;
    int32_t c = int32_t(prefix >> (16 - len));
    symbol = t.symbols[t.index[len] + c - t.first[len]];
  }
  bits.Skip(len);
  return symbol;
}

// Takes s readable bits and extends them to a signed value.
int32_t Receive(BitReader& bits, int s) {
  if (s == 0) return 0;
  int32_t v = int32_t(bits.Take(s));
  return v < (1 << (s - 1)) ? v - ((1 << s) - 1) : v;
}

bool JpegDecoder::DecodeBlock(BitReader& bits, const HuffmanTable& dc, const HuffmanTable& ac, int32_t& predictor,
                              int32_t (&coefficients)[64], int& last) {
  last = 0;
  // A code and its value bits take at most 32 bits.
  bits.Ensure(32);
  int s = DecodeSymbol(bits, dc);
  if (s < 0 || s > 16) return false;
  predictor = int32_t(uint32_t(predictor) + uint32_t(Receive(bits, s)));
  coefficients[0] = predictor;
  for (int k = 1; k < 64;) {
    bits.Ensure(32);
    int symbol = DecodeSymbol(bits, ac);
    if (symbol < 0) return false;
    int run = symbol >> 4, size = symbol & 15;
    if (size == 0) {
      if (symbol != 0xF0) break;
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) break;  // a run past the last position ends the block
    last = k;
    coefficients[k++] = Receive(bits, size);
  }
  return true;
}

// Dequantises (through the prescale) and inverse-transforms one block into
// samples ((value + 16) >> 5) + 128, kept in 16 bits.
void JpegDecoder::Transform(int32_t (&coefficients)[64], int last, const int16_t* quant, int16_t (&out)[8][8]) {
  auto dequantise = [&](int k) {
    int n = kZigZag[k];
    int16_t x = Wrap16(int32_t(uint32_t(coefficients[k]) * 16u));
    coefficients[k] = 0;
    int16_t prescaled = Wrap16((int32_t(x) * kPrescale[n] + 32768) >> 16);
    return Wrap16(int32_t(prescaled) * quant[n]);
  };
  if (last == 0) {
    // With no AC coefficient both passes keep the DC value in every lane.
    int16_t dc = dequantise(0);
    int16_t sample = Wrap16((Wrap16(dc + 16) >> 5) + 128);
    for (auto& row : out) std::fill(std::begin(row), std::end(row), sample);
    return;
  }
  int16_t c[8][8] = {};
  for (int k = 0; k <= last; ++k) {
    int n = kZigZag[k];
    c[n >> 3][n & 7] = dequantise(k);
  }
  IdctPass(c);  // columns
  Transpose(c);
  IdctPass(c);  // rows
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) out[i][j] = Wrap16((Wrap16(c[j][i] + 16) >> 5) + 128);
}

uint8_t Clamp255(int32_t v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

uint32_t ToPixel(int32_t luma, int32_t r, int32_t g, int32_t b) {
  return uint32_t(Clamp255(luma + b)) | uint32_t(Clamp255(luma + g)) << 8 | uint32_t(Clamp255(luma + r)) << 16;
}

// YCbCr to pixels for one MCU of h0 x v0 luminance blocks, each chroma sample
// standing for h0 x v0 pixels.
void JpegDecoder::ConvertMcu(int h0, int v0, uint32_t* out) {
  const int mcuWidth = 8 * h0;
  int32_t rOff[8][8], gOff[8][8], bOff[8][8];
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      int16_t cb4 = Wrap16(Wrap16(cb_[i][j] - 128) * 4), cr4 = Wrap16(Wrap16(cr_[i][j] - 128) * 4);
      rOff[i][j] = MulHigh(22970, cr4);
      gOff[i][j] = MulHigh(-11699, cr4) + MulHigh(-5637, cb4);
      bOff[i][j] = MulHigh(29032, cb4);
    }
  }
  for (int y = 0; y < 8 * v0; ++y) {
    const int ci = v0 == 2 ? y >> 1 : y;
    uint32_t* row = out + y * mcuWidth;
    for (int bx = 0; bx < h0; ++bx) {
      const int16_t* luma = luma_[(y >> 3) * h0 + bx][y & 7];
      uint32_t* px = row + bx * 8;
      if (h0 == 1) {
        for (int j = 0; j < 8; ++j) px[j] = ToPixel(luma[j], rOff[ci][j], gOff[ci][j], bOff[ci][j]);
      } else {
        // Chroma columns 4 bx .. 4 bx + 3, each for two pixels.
        for (int j = 0; j < 8; ++j) {
          const int cj = bx * 4 + (j >> 1);
          px[j] = ToPixel(luma[j], rOff[ci][cj], gOff[ci][cj], bOff[ci][cj]);
        }
      }
    }
  }
}

bool JpegDecoder::DecodeScan(const uint8_t* s, size_t length, const uint8_t* end, CPicture* picture) {
  // One interleaved scan of the three components.
  if (!haveFrame_ || length < 1 || s[0] != 3 || length < 1 + 2 * 3u + 3) return false;
  const int h0 = components_[0].h, v0 = components_[0].v;
  const int mcusPerRow = ((width_ + 7) / 8 + h0 - 1) / h0;
  const int mcuRows = ((height_ + 7) / 8 + v0 - 1) / v0;
  const int mcuWidth = 8 * h0, mcuHeight = 8 * v0;
  const int blocks = h0 * v0;
  BitReader bits(s + length, end);
  int32_t predictors[3] = {0, 0, 0};
  int sinceRestart = 0;
  uint32_t* pixels = picture->GetPixels();
  const int16_t* qy = quant_[components_[0].quant];
  const int16_t* qcb = quant_[components_[1].quant];
  const int16_t* qcr = quant_[components_[2].quant];
  for (int my = 0; my < mcuRows; ++my) {
    for (int mx = 0; mx < mcusPerRow; ++mx) {
      if (restartInterval_ && sinceRestart == restartInterval_) {
        if (!bits.Restart()) return false;
        predictors[0] = predictors[1] = predictors[2] = 0;
        sinceRestart = 0;
      }
      bool ok = true;
      for (int b = 0; b < blocks && ok; ++b) ok = DecodeBlock(bits, dc_[0], ac_[0], predictors[0], coefficients_[b], last_[b]);
      ok = ok && DecodeBlock(bits, dc_[1], ac_[1], predictors[1], coefficients_[4], last_[4]);
      ok = ok && DecodeBlock(bits, dc_[1], ac_[1], predictors[2], coefficients_[5], last_[5]);
      if (!ok || bits.Overrun()) {
        ClearCoefficients();
        return false;
      }
      ++sinceRestart;
      for (int b = 0; b < blocks; ++b) Transform(coefficients_[b], last_[b], qy, luma_[b]);
      Transform(coefficients_[4], last_[4], qcb, cb_);
      Transform(coefficients_[5], last_[5], qcr, cr_);
      ConvertMcu(h0, v0, mcuPixels_);
      // Copy into the picture, cut at the right and bottom edges.
      const int x0 = mx * mcuWidth, y0 = my * mcuHeight;
      const int w = std::min(mcuWidth, width_ - x0), h = std::min(mcuHeight, height_ - y0);
      for (int y = 0; y < h; ++y) {
        std::memcpy(pixels + size_t(y0 + y) * size_t(width_) + size_t(x0), mcuPixels_ + y * mcuWidth,
                    size_t(w) * 4);
      }
    }
  }
  return true;
}

std::unique_ptr<JpegDecoder> g_decoder;

}  // namespace

void AllocateJpegWorkArea() {
  if (!g_decoder) g_decoder = std::make_unique<JpegDecoder>();
}

void FreeJpegWorkArea() { g_decoder.reset(); }

int DecodeJpeg(const uint8_t* data, size_t size, CPicture* picture) {
  if (!g_decoder || !picture || !data) return 0;
  return g_decoder->Decode(data, size, picture);
}
