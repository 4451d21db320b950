#include "graphics/jpeg_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/jpeg_rows.h"
#include "graphics/picture.h"
#include "host/aligned_buffer.h"

namespace {

// Position k of a block in the stream is natural (row-major) index kZigZag[k].
constexpr uint8_t kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Codes of up to this many bits decode with one table look-up (at most 15,
// so that the lengths fit the entries of the fast table).
constexpr int kLookupBits = 10;

// A canonical Huffman table as the stream defines it, with look-up tables that
// give the same answers as growing the code bit by bit.
struct HuffmanTable {
  int32_t first[17];  // first code of each length, -1 when the length has none
  int32_t after[17];  // the code after the last of each length
  int32_t index[17];  // index of the length's first symbol
  uint8_t symbols[256];
  // Per kLookupBits-bit prefix: length << 8 | symbol, or 0 when no code of
  // up to kLookupBits bits matches.
  uint16_t lookup[1 << kLookupBits];
  // Per prefix, when the code and its value bits both lie within it: the
  // signed value << 16 | the positions to advance before storing it << 8 |
  // the code's length << 4 | the length with the value bits. 0 sends the
  // symbol the long way. An end of block advances by 64, and sixteen zeros
  // store a zero fifteen positions on.
  uint32_t fast[1 << kLookupBits];
};

struct Component {
  int h = 1, v = 1, quant = 0;
};

int16_t Wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }

// The value of s bits v of a coefficient (s >= 1).
int32_t Extend(int32_t v, int s) { return v < (1 << (s - 1)) ? v - ((1 << s) - 1) : v; }

// Bits of the entropy-coded data, most significant first, with the stuffed
// zero after each 0xFF removed. At a marker or the end of the data the reader
// supplies zero bits and counts them, so that a scan that needs more bits than
// the data holds can be told apart from one that does not.
class BitReader {
 public:
  BitReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

  // The buffer and its count, as the block decoder holds them in locals.
  struct Window {
    uint64_t buffer;
    int bits;
    uint32_t Peek(int n) const { return uint32_t(buffer >> (64 - n)); }
    void Skip(int n) {
      buffer <<= n;
      bits -= n;
    }
  };
  Window Load() const { return {buffer_, bits_}; }
  void Store(const Window& w) {
    buffer_ = w.buffer;
    bits_ = w.bits;
  }

  // Makes at least 32 bits readable without further checks.
  void Ensure(Window& w) {
    if (w.bits < 32) {
      Store(w);
      Fill();
      w = Load();
    }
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
    // Eight bytes without 0xFF among them go in at once, as many whole bytes
    // as the buffer takes; anything else byte by byte.
    if (!marker_ && end_ - p_ >= 8) {
      uint64_t word = 0;
      for (int i = 0; i < 8; ++i) word = word << 8 | p_[i];
      const uint64_t inverted = ~word;
      if (((inverted - 0x0101010101010101u) & ~inverted & 0x8080808080808080u) == 0) {
        const int take = (63 - bits_) >> 3;
        buffer_ |= (word & (~uint64_t(0) << (64 - 8 * take))) >> bits_;
        bits_ += 8 * take;
        p_ += take;
        return;
      }
    }
    FillBytes();
  }

  void FillBytes() {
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

// A picture area grown on demand and kept; null when it cannot be had.
template <typename T>
T* Grow(host::AlignedBuffer& buffer, size_t count) {
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  if (buffer.Size() < count * sizeof(T) && !buffer.Allocate(count * sizeof(T))) return nullptr;
  return reinterpret_cast<T*>(buffer.Data());
}

class JpegDecoder {
 public:
  JpegDecoder() {
    for (HuffmanTable* t : {&dc_[0], &dc_[1], &ac_[0], &ac_[1]}) {
      std::fill(std::begin(t->first), std::end(t->first), -1);
      std::fill(std::begin(t->after), std::end(t->after), -1);
      std::fill(std::begin(t->index), std::end(t->index), 0);
      std::fill(std::begin(t->symbols), std::end(t->symbols), 0);
      std::fill(std::begin(t->lookup), std::end(t->lookup), 0);
      std::fill(std::begin(t->fast), std::end(t->fast), 0);
    }
  }

  int Decode(const uint8_t* data, size_t size, CPicture* picture);

 private:
  bool ReadFrame(const uint8_t* s, size_t length);
  bool ReadHuffmanTables(const uint8_t* s, size_t length);
  bool ReadQuantTables(const uint8_t* s, size_t length);
  bool DecodeScan(const uint8_t* s, size_t length, const uint8_t* end, CPicture* picture);

  int restartInterval_ = 0;
  int width_ = 0, height_ = 0;
  bool haveFrame_ = false;
  Component components_[3];
  int16_t quant_[4][64] = {};
  HuffmanTable dc_[2], ac_[2];
  // Work area: one MCU's coefficients in natural order, kept zeroed between
  // blocks, and the samples of one row of MCUs.
  alignas(16) int16_t coefficients_[6][64] = {};
  host::AlignedBuffer samples_;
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
        if (!ReadFrame(segment, body)) return 0;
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

bool JpegDecoder::ReadFrame(const uint8_t* s, size_t length) {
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
  width_ = width;
  height_ = height;
  haveFrame_ = true;
  return true;
}

// Fills the look-up tables from the code ranges: each prefix answers with the
// shortest length whose range holds its leading bits, as the bit-by-bit search
// does, and with the value bits too when they follow within the prefix.
void BuildLookup(HuffmanTable& t, bool ac) {
  std::fill(std::begin(t.lookup), std::end(t.lookup), 0);
  for (int len = kLookupBits; len >= 1; --len) {
    if (t.first[len] < 0) continue;
    const int shift = kLookupBits - len;
    const int32_t last = std::min(t.after[len], int32_t(1) << len);
    for (int32_t c = t.first[len]; c < last; ++c) {
      const uint16_t hit = uint16_t(len << 8 | t.symbols[t.index[len] + c - t.first[len]]);
      std::fill(t.lookup + (c << shift), t.lookup + ((c + 1) << shift), hit);
    }
  }
  for (uint32_t prefix = 0; prefix < (1u << kLookupBits); ++prefix) {
    const int hit = t.lookup[prefix], len = hit >> 8, symbol = hit & 0xFF;
    uint32_t entry = 0;
    if (hit) {
      const int size = ac ? symbol & 15 : symbol;
      const int run = ac ? symbol >> 4 : 0;
      if (ac && size == 0) {
        // Sixteen zeros, or the end of the block (every other run of zero size).
        entry = uint32_t((symbol == 0xF0 ? 15 : 64) << 8 | len << 4 | len);
      } else if (size <= 15 && len + size <= kLookupBits) {
        int32_t value = 0;
        if (size) value = Extend(int32_t(prefix >> (kLookupBits - len - size)) & ((1 << size) - 1), size);
        entry = uint32_t(value) << 16 | uint32_t(run << 8 | len << 4 | (len + size));
      }
    }
    t.fast[prefix] = entry;
  }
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
    BuildLookup(t, tc == 1);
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
int32_t Receive(BitReader& bits, int s) { return s == 0 ? 0 : Extend(int32_t(bits.Take(s)), s); }

// Decodes one block's coefficients into a zeroed buffer in natural order,
// each taken modulo 2^16; last is the highest zig-zag position written. The
// reader's buffer and count live in locals here and go back around the slow
// paths, so that the common path keeps them in registers.
inline bool DecodeBlock(BitReader& bits, const HuffmanTable& dc, const HuffmanTable& ac, int32_t& predictor,
                        int16_t* coefficients, int& last) {
  last = 0;
  BitReader::Window w = bits.Load();
  // A code and its value bits take at most 32 bits.
  bits.Ensure(w);
  int32_t difference;
  if (uint32_t e = dc.fast[w.Peek(kLookupBits)]) {
    w.Skip(int(e & 15));
    difference = int32_t(e) >> 16;
  } else {
    bits.Store(w);
    int s = DecodeSymbol(bits, dc);
    if (s < 0 || s > 16) return false;
    difference = Receive(bits, s);
    w = bits.Load();
  }
  predictor = int32_t(uint32_t(predictor) + uint32_t(difference));
  coefficients[0] = Wrap16(predictor);
  for (int k = 1; k < 64;) {
    bits.Ensure(w);
    if (uint32_t e = ac.fast[w.Peek(kLookupBits)]) {
      k += int(e >> 8 & 0xFF);
      if (k > 63) {
        // A run past the last position ends the block before its value bits.
        w.Skip(int(e >> 4 & 15));
        break;
      }
      w.Skip(int(e & 15));
      last = k;
      coefficients[kZigZag[k++]] = int16_t(int32_t(e) >> 16);
      continue;
    }
    bits.Store(w);
    int symbol = DecodeSymbol(bits, ac);
    if (symbol < 0) return false;
    int run = symbol >> 4, size = symbol & 15;
    if (size == 0) {
      w = bits.Load();
      if (symbol != 0xF0) break;
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) {  // a run past the last position ends the block
      w = bits.Load();
      break;
    }
    last = k;
    coefficients[kZigZag[k++]] = int16_t(Receive(bits, size));
    w = bits.Load();
  }
  bits.Store(w);
  return true;
}

// Samples of one block into eight rows at out; leaves the coefficients zeroed.
inline void TransformBlock(const JpegRows& rows, int16_t* coefficients, int last, const int16_t* quant, int16_t* out,
                           ptrdiff_t stride) {
  if (last == 0) {
    // With no AC coefficient both passes keep the DC value in every lane.
    int16_t x = Wrap16(int32_t(coefficients[0]) * 16);
    int16_t dc = Wrap16(Wrap16((int32_t(x) * kJpegPrescale[0] + 32768) >> 16) * quant[0]);
    int16_t sample = Wrap16((Wrap16(dc + 16) >> 5) + 128);
    coefficients[0] = 0;
    for (int i = 0; i < 8; ++i) std::fill(out + i * stride, out + i * stride + 8, sample);
    return;
  }
  rows.transform(coefficients, quant, out, stride);
}

bool JpegDecoder::DecodeScan(const uint8_t* s, size_t length, const uint8_t* end, CPicture* picture) {
  // One interleaved scan of the three components.
  if (!haveFrame_ || length < 1 || s[0] != 3 || length < 1 + 2 * 3u + 3) return false;
  // The picture takes the frame's size only here, so that a stream refused
  // before its scan leaves the picture as it was. Every pixel is written
  // below (what a broken stream leaves undecoded is set black).
  if (!picture->ResizeUncleared(width_, height_)) return false;
  const int h0 = components_[0].h, v0 = components_[0].v;
  const int mcusPerRow = ((width_ + 7) / 8 + h0 - 1) / h0;
  const int mcuRows = ((height_ + 7) / 8 + v0 - 1) / v0;
  const int mcuWidth = 8 * h0, mcuHeight = 8 * v0;
  const int blocks = h0 * v0;
  // The samples of one row of MCUs: luminance, then the two chroma planes.
  const size_t lumaStride = size_t(mcusPerRow) * size_t(mcuWidth), chromaStride = size_t(mcusPerRow) * 8;
  int16_t* luma = Grow<int16_t>(samples_, lumaStride * size_t(mcuHeight) + 2 * chromaStride * 8);
  if (!luma) return false;
  int16_t* cb = luma + lumaStride * size_t(mcuHeight);
  int16_t* cr = cb + chromaStride * 8;
  const JpegRows& rows = ActiveJpegRows();
  BitReader bits(s + length, end);
  int32_t predictors[3] = {0, 0, 0};
  int sinceRestart = 0;
  uint32_t* pixels = picture->GetPixels();
  const int16_t* qy = quant_[components_[0].quant];
  const int16_t* qcb = quant_[components_[1].quant];
  const int16_t* qcr = quant_[components_[2].quant];
  // Converts the first `columns` pixels of each picture row of MCU row my.
  auto convertRows = [&](int my, int columns) {
    const int y0 = my * mcuHeight, h = std::min(mcuHeight, height_ - y0);
    for (int y = 0; y < h; ++y) {
      const size_t chromaRow = size_t(v0 == 2 ? y >> 1 : y) * chromaStride;
      rows.convert(pixels + size_t(y0 + y) * size_t(width_), luma + size_t(y) * lumaStride, cb + chromaRow,
                   cr + chromaRow, columns, h0 == 2);
    }
  };
  for (int my = 0; my < mcuRows; ++my) {
    for (int mx = 0; mx < mcusPerRow; ++mx) {
      // A broken MCU leaves the ones before it in the picture, the rest black.
      auto fail = [&] {
        std::memset(coefficients_, 0, sizeof coefficients_);
        const size_t done = size_t(my) * size_t(mcuHeight) * size_t(width_);
        std::memset(pixels + done, 0, (size_t(width_) * size_t(height_) - done) * 4);
        convertRows(my, std::min(mx * mcuWidth, width_));
        return false;
      };
      if (restartInterval_ && sinceRestart == restartInterval_) {
        if (!bits.Restart()) return fail();
        predictors[0] = predictors[1] = predictors[2] = 0;
        sinceRestart = 0;
      }
      int last[6];
      bool ok = true;
      for (int b = 0; b < blocks && ok; ++b) ok = DecodeBlock(bits, dc_[0], ac_[0], predictors[0], coefficients_[b], last[b]);
      ok = ok && DecodeBlock(bits, dc_[1], ac_[1], predictors[1], coefficients_[4], last[4]);
      ok = ok && DecodeBlock(bits, dc_[1], ac_[1], predictors[2], coefficients_[5], last[5]);
      if (!ok || bits.Overrun()) return fail();
      ++sinceRestart;
      const size_t x0 = size_t(mx) * size_t(mcuWidth);
      for (int b = 0; b < blocks; ++b) {
        TransformBlock(rows, coefficients_[b], last[b], qy,
                       luma + size_t(b / h0 * 8) * lumaStride + x0 + size_t(b % h0 * 8), ptrdiff_t(lumaStride));
      }
      TransformBlock(rows, coefficients_[4], last[4], qcb, cb + size_t(mx) * 8, ptrdiff_t(chromaStride));
      TransformBlock(rows, coefficients_[5], last[5], qcr, cr + size_t(mx) * 8, ptrdiff_t(chromaStride));
    }
    convertRows(my, width_);
  }
  return true;
}

std::unique_ptr<JpegDecoder> g_decoder;
uint64_t g_streams = 0;

}  // namespace

void AllocateJpegWorkArea() {
  if (g_decoder) return;
  g_decoder = std::make_unique<JpegDecoder>();
  ++g_streams;
}

void FreeJpegWorkArea() {
  g_decoder.reset();
  ++g_streams;
}

int DecodeJpeg(const uint8_t* data, size_t size, CPicture* picture) {
  if (!g_decoder || !picture || !data) return 0;
  ++g_streams;
  return g_decoder->Decode(data, size, picture);
}

uint64_t JpegStreamsDecoded() { return g_streams; }
