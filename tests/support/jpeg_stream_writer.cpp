/*
 * Turns lists of coefficients into a baseline JPEG stream: the table and frame segments first,
 * then the blocks as Huffman codes. The tables are laid out so that a code's value equals its
 * symbol's place in the list, which lets WriteJpegStream compute codes by arithmetic instead of
 * looking them up. BitWriter appends to the same vector as the marker code, so it has to be
 * flushed before raw bytes are added.
 */
#include "support/jpeg_stream_writer.h"

namespace testsupport {
namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>* out) : out_(out) {}
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc_ = uint8_t(acc_ << 1 | ((value >> i) & 1));
      if (++count_ == 8) Emit();
    }
  }
  // Pads the current byte with one bits.
  void Flush() {
    while (count_) Put(1, 1);
  }

 private:
  void Emit() {
    out_->push_back(acc_);
    // In coded data a 0xFF byte must be followed by a zero, or a decoder would take it for the
    // start of a marker.
    if (acc_ == 0xFF) out_->push_back(0);
    acc_ = 0;
    count_ = 0;
  }
  std::vector<uint8_t>* out_;
  uint8_t acc_ = 0;
  int count_ = 0;
};

void Segment(std::vector<uint8_t>& out, uint8_t code, const std::vector<uint8_t>& body) {
  out.push_back(0xFF);
  out.push_back(code);
  // The length counts its own two bytes but not the marker: a body of 10 bytes gives 12.
  size_t length = body.size() + 2;
  out.push_back(uint8_t(length >> 8));
  out.push_back(uint8_t(length));
  out.insert(out.end(), body.begin(), body.end());
}

// Number of bits in the magnitude: 0 gives 0, 1 gives 1, -5 gives 3.
int SizeOf(int v) {
  int a = v < 0 ? -v : v, s = 0;
  while (a) ++s, a >>= 1;
  return s;
}

void PutValue(BitWriter& bits, int v, int s) {
  // A negative value is stored as v + 2^s - 1, so its first bit is 0: with s = 3, -5 becomes 2
  // (010) while 5 stays 101.
  if (s) bits.Put(uint32_t(v < 0 ? v + (1 << s) - 1 : v), s);
}

// AC symbols in code order: EOB, ZRL, then every run/size with size 1..10.
std::vector<uint8_t> AcSymbols() {
  // The code arithmetic in WriteJpegStream rests on this order: EOB is code 0, ZRL code 1, and a
  // run/size pair code 2 + run * 10 + size - 1.
  std::vector<uint8_t> s = {0x00, 0xF0};
  for (int run = 0; run < 16; ++run)
    for (int size = 1; size <= 10; ++size) s.push_back(uint8_t(run << 4 | size));
  return s;
}

}  // namespace

std::vector<uint8_t> WriteJpegStream(const JpegStream& st) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  for (int t = 0; t < 2; ++t) {
    std::vector<uint8_t> body = {uint8_t((st.wideQuant ? 0x10 : 0) | t)};
    static const uint8_t zz[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    for (int k = 0; k < 64; ++k) {
      uint16_t q = st.quant[t][zz[k]];
      if (st.wideQuant) body.push_back(uint8_t(q >> 8));
      body.push_back(uint8_t(q));
    }
    Segment(out, 0xDB, body);
  }
  Segment(out, 0xC0,
          {8, uint8_t(st.height >> 8), uint8_t(st.height), uint8_t(st.width >> 8), uint8_t(st.width), 3, 1,
           uint8_t(st.lumaH << 4 | st.lumaV), 0, 2, 0x11, 1, 3, 0x11, 1});
  std::vector<uint8_t> ac = AcSymbols();
  for (int th = 0; th < 2; ++th) {
    // After the table number come sixteen counts, one per code length: twelve codes of 4 bits
    // here, and below all the AC symbols at 8 bits.
    std::vector<uint8_t> dc = {uint8_t(th), 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t s = 0; s < 12; ++s) dc.push_back(s);
    Segment(out, 0xC4, dc);
    std::vector<uint8_t> acBody = {uint8_t(0x10 | th), 0, 0, 0, 0, 0, 0, 0, uint8_t(ac.size()), 0, 0, 0, 0, 0, 0, 0, 0};
    acBody.insert(acBody.end(), ac.begin(), ac.end());
    Segment(out, 0xC4, acBody);
  }
  if (st.restartInterval) Segment(out, 0xDD, {uint8_t(st.restartInterval >> 8), uint8_t(st.restartInterval)});
  Segment(out, 0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

  BitWriter bits(&out);
  const int perMcu = st.lumaH * st.lumaV + 2;
  int predictors[3] = {0, 0, 0};
  int restartCount = 0;
  for (size_t b = 0; b < st.blocks.size(); ++b) {
    int inMcu = int(b % size_t(perMcu));
    // Restarts fall only between MCUs, never before the first: with 3 blocks per MCU and an
    // interval of 2, the first one comes before block 6.
    if (st.restartInterval && inMcu == 0 && b > 0 && (b / size_t(perMcu)) % size_t(st.restartInterval) == 0) {
      bits.Flush();
      if (st.extraBytesBeforeRestart) out.insert(out.end(), {0x12, 0x34});
      out.push_back(0xFF);
      out.push_back(uint8_t(0xD0 + restartCount++ % 8));
      // A decoder resets its DC predictions at a restart marker, so the differences must start
      // from zero again here too.
      predictors[0] = predictors[1] = predictors[2] = 0;
    }
    // With 2 x 2 luminance sampling perMcu is 6: blocks 0 to 3 give component 0, block 4 gives 1
    // and block 5 gives 2.
    int component = inMcu < perMcu - 2 ? 0 : inMcu - (perMcu - 3);
    int coefficients[64] = {};
    int beyond = 0, beyondValue = 0;
    for (auto [k, v] : st.blocks[b]) {
      if (k < 64) {
        coefficients[k] = v;
      } else {
        beyond = k;
        beyondValue = v;
      }
    }
    int diff = coefficients[0] - predictors[component];
    predictors[component] = coefficients[0];
    int s = SizeOf(diff);
    bits.Put(uint32_t(s), 4);
    PutValue(bits, diff, s);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
      if (!coefficients[k]) {
        ++run;
        continue;
      }
      while (run > 15) {
        bits.Put(1, 8);  // ZRL
        run -= 16;
      }
      int size = SizeOf(coefficients[k]);
      // A run of 2 zeros before a value of size 3 gives code 2 + 20 + 2 = 24. The table stops at
      // size 10, so AC magnitudes must stay below 1024.
      bits.Put(uint32_t(2 + run * 10 + size - 1), 8);
      PutValue(bits, coefficients[k], size);
      run = 0;
    }
    if (beyond) {
      // A run that passes the block's end, written without its value bits.
      int last = 63 - run;
      // If the last non-zero coefficient is at 60, run is 3 and last is 60; a beyond of 70 then
      // codes a run of 9.
      bits.Put(uint32_t(2 + (beyond - last - 1) * 10 + SizeOf(beyondValue) - 1), 8);
    } else if (run) {
      // Only trailing zeros need an EOB; a block whose position 63 is non-zero is already
      // complete.
      bits.Put(0, 8);  // EOB
    }
  }
  bits.Flush();
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

long FindJpegMarker(const std::vector<uint8_t>& jpeg, uint8_t code) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return long(i);
  return -1;
}

}  // namespace testsupport
