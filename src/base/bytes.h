// Little-endian readers and writers over byte spans.
// Every stored format of the game is read and written field by field through
// these helpers; a read past the end fails instead of touching foreign memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace base {

inline uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t LoadI32(const uint8_t* p) { return int32_t(LoadU32(p)); }
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void StoreI32(uint8_t* p, int32_t v) { StoreU32(p, uint32_t(v)); }

// Sequential reader. Once a read fails the reader stays failed and every
// further read returns zero, so a parser can read a whole header and check
// Ok() once.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  size_t Size() const { return data_.size(); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
  bool Ok() const { return ok_; }
  bool Has(size_t n) const { return ok_ && n <= Remaining(); }

  bool Seek(size_t pos) {
    if (pos > data_.size()) return ok_ = false;
    pos_ = pos;
    return ok_;
  }
  bool Skip(size_t n) {
    if (!Has(n)) return ok_ = false;
    pos_ += n;
    return true;
  }
  uint8_t U8() {
    if (!Has(1)) return Fail();
    return data_[pos_++];
  }
  uint16_t U16() {
    if (!Has(2)) return Fail();
    uint16_t v = LoadU16(&data_[pos_]);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return Fail();
    uint32_t v = LoadU32(&data_[pos_]);
    pos_ += 4;
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  int16_t I16() { return int16_t(U16()); }
  // Copies n bytes out; on failure the destination is zero-filled.
  bool Bytes(void* out, size_t n) {
    if (!Has(n)) {
      std::memset(out, 0, n);
      Fail();
      return false;
    }
    if (n) std::memcpy(out, &data_[pos_], n);
    pos_ += n;
    return true;
  }
  // A view of the next n bytes (empty and failed when they are not there).
  std::span<const uint8_t> Span(size_t n) {
    if (!Has(n)) {
      Fail();
      return {};
    }
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  uint8_t Fail() {
    ok_ = false;
    return 0;
  }
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appending writer into a growing byte vector.
class ByteWriter {
 public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    uint8_t b[2];
    StoreU16(b, v);
    out_.insert(out_.end(), b, b + 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    StoreU32(b, v);
    out_.insert(out_.end(), b, b + 4);
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void Bytes(std::span<const uint8_t> s) { out_.insert(out_.end(), s.begin(), s.end()); }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  // A fixed-size text field: the bytes of s, cut to n, padded with pad.
  void FixedText(std::string_view s, size_t n, uint8_t pad = 0) {
    size_t k = s.size() < n ? s.size() : n;
    Bytes(s.data(), k);
    out_.insert(out_.end(), n - k, pad);
  }
  // Overwrites a word already written (sizes known only at the end).
  void PatchU32(size_t at, uint32_t v) { StoreU32(&out_.at(at + 3) - 3, v); }

  size_t Size() const { return out_.size(); }
  const std::vector<uint8_t>& Data() const { return out_; }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace base
