// The sound loader, its shared scratch area, decoder and pack-index cache.
#include "sound/wave_buffer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/ascii.h"
#include "base/bytes.h"
#include "base/encoding.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "sound/ogg_memory_decoder.h"

namespace {

constexpr char kErrorCaption[] = "ERROR";

constexpr size_t kHeaderBytes = 64;
constexpr size_t kTypeByte = 57;
constexpr size_t kRiffAt = 64;       // RIFF tag, size, WAVE tag, fmt tag, fmt size: 20 bytes
// The fmt record varies in length; the 8-byte data header follows it directly, then the sound
// data. With a record of 18 bytes the data starts at 84 + 18 + 8 = 110.
constexpr size_t kFmtAt = 84;
constexpr uint32_t kMinFmt = 16;
constexpr uint32_t kMaxFmt = 1024;   // far above any real format record
constexpr uint32_t kImageSlack = 8192;
// The largest RIFF size taken: some 25 minutes of 44100 Hz stereo.
constexpr uint32_t kMaxRiff = 256u << 20;
constexpr size_t kScratchStart = 0x190000;
// Eight bytes of voice name, then a 32-bit offset into the .vpk file.
constexpr size_t kPackRecord = 12;

struct PackIndex {
  std::string key;
  std::vector<uint8_t> index;
};

// scratch holds a file's bytes only until the next load of any loader, so a loader copies or
// decodes what it needs into its own image.
struct SharedState {
  int instances = 0;
  std::vector<uint8_t> scratch;
  COggMemoryDecoder decoder;
  std::vector<PackIndex> packs;
};
SharedState* g_shared = nullptr;

// The name must not be empty, as name[1] is read; LoadFromPack checks that first. "ab012" gives
// "ab", "a" gives "a".
std::string PackKey(const char* name) { return std::string(name, name[1] ? 2 : 1); }

// The pointer leads into the packs vector and holds only until another pack is added. Once the
// cache is full, new packs are refused and nothing is evicted. An index that cannot be read is not
// remembered, so the next request tries the file again.
const PackIndex* FindPack(const std::string& key) {
  for (const PackIndex& pack : g_shared->packs)
    if (base::EqualsIgnoringAsciiCase(key.c_str(), pack.key.c_str())) return &pack;
  if (int(g_shared->packs.size()) >= CWaveBuffer::kMaxCachedPacks) return nullptr;
  PackIndex pack{key, {}};
  if (!host::ReadGameFile("cdvaw\\" + key + ".vtb", &pack.index)) return nullptr;
  g_shared->packs.push_back(std::move(pack));
  return &g_shared->packs.back();
}

}  // namespace

CWaveBuffer::CWaveBuffer(int32_t initialCapacity) {
  if (!g_shared) {
    g_shared = new SharedState;
    g_shared->scratch.reserve(kScratchStart);
  }
  ++g_shared->instances;
  if (initialCapacity > 0) CreateBuffer(initialCapacity);
}

CWaveBuffer::~CWaveBuffer() {
  // The count must drop before Release, which frees the shared state only when it finds zero. A
  // Release on a living loader never gets there, because that loader is still counted.
  --g_shared->instances;
  Release();
}

void CWaveBuffer::Release() {
  image_.reset();
  capacity_ = 0;
  Forget();
  if (g_shared && g_shared->instances == 0) {
    delete g_shared;
    g_shared = nullptr;
  }
}

// Keeps the image and its capacity for the next load to reuse; only the held sound and voice name
// are dropped.
void CWaveBuffer::Forget() {
  dataSize_ = 0;
  dataOffset_ = 0;
  lastVoice_.clear();
}

int CWaveBuffer::CreateBuffer(int32_t bytes) {
  if (bytes < 0) return 0;
  if (bytes < capacity_) return 1;
  // The new image is allocated before reset frees the old one, so both exist for a moment. The old
  // contents are not carried over, and a failed allocation loses them as well.
  image_.reset(new (std::nothrow) uint8_t[size_t(bytes)]);
  if (!image_) {
    capacity_ = 0;
    host::ShowMessageBox(enc::GetBuiltInTexts().soundOutOfMemory, kErrorCaption, host::kMbOk);
    return 0;
  }
  capacity_ = bytes;
  return 1;
}

int32_t CWaveBuffer::GetLength() const {
  if (format_.averageBytesPerSecond == 0) return 0;
  // In double, because the product with 1000 passes the int32_t range from about 2.1 MB of data
  // on.
  return int32_t(double(dataSize_) * 1000.0 / double(format_.averageBytesPerSecond));
}

// Checks the sizes first, then builds the image: 20 bytes of RIFF head, the fmt record, the 8-byte
// data header and the PCM. The entry's own 64-byte header is left out, and the size fields are
// copied as they stand, so dataSize_ and not the image tells the usable length.
int CWaveBuffer::ReadEntry(const uint8_t* entry, size_t bytes) {
  if (bytes < kFmtAt) return 0;
  const uint8_t type = entry[kTypeByte];
  const uint32_t riffSize = base::LoadU32(entry + kRiffAt + 4);
  const uint32_t fmtSize = base::LoadU32(entry + kRiffAt + 16);
  // The fmt chunk and the data header must be there.
  if (fmtSize < kMinFmt || fmtSize > kMaxFmt || bytes < kFmtAt + fmtSize + 8) return 0;
  if (riffSize > kMaxRiff) return 0;
  // Type '1' entries hold data that nothing decodes: no sound.
  if (type == '1') return 0;
  // Every type still left other than '0' goes to the Vorbis decoder.
  const bool pcm = type == '0';

  const uint8_t* fmt = entry + kFmtAt;
  WaveFormat format;
  format.formatTag = base::LoadU16(fmt);
  format.channels = base::LoadU16(fmt + 2);
  format.samplesPerSecond = base::LoadU32(fmt + 4);
  format.averageBytesPerSecond = base::LoadU32(fmt + 8);
  format.blockAlign = base::LoadU16(fmt + 12);
  format.bitsPerSample = base::LoadU16(fmt + 14);
  // A 16-byte record ends before this field; the bytes there already belong to the data header.
  format.extraSize = fmtSize >= 18 ? base::LoadU16(fmt + 16) : 0;
  const uint32_t declared = base::LoadU32(fmt + fmtSize + 4);
  // PCM is the entry itself: the declared data as far as the entry holds it,
  // whatever the RIFF size claims.
  const size_t pcmBytes = pcm ? std::min<size_t>({declared, bytes - (kFmtAt + fmtSize + 8), kMaxRiff}) : 0;
  const size_t dataAt = 20 + fmtSize + 8;  // first PCM byte in the image

  // The second operand makes PCM fit even when the RIFF size is too small. The first is at least
  // 8200, above the largest dataAt of 20 + 1024 + 8 = 1052, so room below cannot wrap. The
  // kMaxRiff limits keep the sum within int32_t.
  if (!CreateBuffer(int32_t(std::max<size_t>(size_t(riffSize) + 8 + kImageSlack, dataAt + pcmBytes)))) return 0;
  format_ = format;
  uint8_t* image = image_.get();
  const size_t room = size_t(capacity_) - dataAt;
  size_t present;
  if (pcm) {
    std::memcpy(image + 20 + fmtSize, entry + kFmtAt + fmtSize, 8 + pcmBytes);
    present = pcmBytes;
  } else {
    std::memcpy(image + 20 + fmtSize, entry + kFmtAt + fmtSize, 8);
    const size_t source = kFmtAt + fmtSize + 8;
    present = size_t(g_shared->decoder.DecodeAll(entry + source, bytes - source, image + dataAt,
                                                 std::min<size_t>(declared, room)));
  }
  std::memcpy(image, entry + kRiffAt, 20);
  std::memcpy(image + 20, fmt, fmtSize);
  // Never more than the header declares, nor than what is really there.
  size_t size = std::min<size_t>(declared, present);
  // Cuts to whole blocks: 1003 bytes with a blockAlign of 4 become 1000. The test also keeps a
  // blockAlign of 0 out of the division.
  if (format.blockAlign > 1) size -= size % format.blockAlign;
  dataOffset_ = int32_t(dataAt);
  dataSize_ = int32_t(size);
  return dataSize_ > 0 ? 1 : 0;
}

int CWaveBuffer::LoadEntry(const uint8_t* entry, size_t bytes) {
  Forget();
  if (entry && ReadEntry(entry, bytes)) return 1;
  Forget();
  return 0;
}

int CWaveBuffer::LoadVaw(const char* folder, const char* name) {
  Forget();
  if (!name || std::strlen(name) > kMaxNameBytes) return 0;
  std::string path = "vaw\\";
  if (folder && folder[0]) path += std::string(folder) + "\\";
  path += std::string(name) + ".vaw";
  if (!host::ReadGameFile(path, &g_shared->scratch)) return 0;
  return LoadEntry(g_shared->scratch.data(), g_shared->scratch.size());
}

int CWaveBuffer::LoadFromPack(const char* name) {
  // Such a name returns before Forget, so the sound held so far stays.
  if (!name || !name[0] || std::strlen(name) > kMaxNameBytes) return 0;
  if (!lastVoice_.empty() && base::EqualsIgnoringAsciiCase(name, lastVoice_.c_str())) return 1;
  Forget();
  const std::string key = PackKey(name);
  const PackIndex* pack = FindPack(key);
  if (!pack) return 0;
  const size_t count = pack->index.size() / kPackRecord;
  for (size_t k = 0; k < count; ++k) {
    const uint8_t* record = pack->index.data() + k * kPackRecord;
    if (!base::EqualsIgnoringAsciiCase(name, reinterpret_cast<const char*>(record), 8)) continue;
    // The next record marks where this entry ends; a last record has no entry.
    if (k + 1 >= count) return 0;
    // An entry's size is the next record's offset minus its own: 1000 and 5000 give 4000 bytes.
    // The difference is taken in 64 bits so that it cannot overflow, and falling offsets fail the
    // minimum of 84 + 16 + 8 = 108.
    const int64_t offset = base::LoadI32(record + 8);
    const int64_t size = int64_t(base::LoadI32(record + 8 + kPackRecord)) - offset;
    if (offset < 0 || size < int64_t(kFmtAt + kMinFmt + 8)) return 0;
    std::vector<uint8_t>& scratch = g_shared->scratch;
    if (!host::ReadGameFileRange("cdvaw\\" + key + ".vpk", uint64_t(offset), size_t(size), &scratch) ||
        scratch.size() != size_t(size))
      return 0;
    if (!LoadEntry(scratch.data(), scratch.size())) return 0;
    // Set only after LoadEntry, which clears it; a voice that failed to load is therefore tried
    // again.
    lastVoice_ = name;
    return 1;
  }
  return 0;
}
