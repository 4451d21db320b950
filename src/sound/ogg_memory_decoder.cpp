// The in-memory Ogg Vorbis decoder of the sound loader.
#include "sound/ogg_memory_decoder.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/debug_log.h"
#include "sound/pcm_conversion.h"

namespace {

constexpr size_t kPiece = 4096;

// The source fed to the sync layer piece by piece from the front.
struct Feeder {
  ogg_sync_state* sync;
  const uint8_t* source;
  size_t bytes, fed = 0;
  // False when the source is used up.
  bool Feed() {
    if (fed >= bytes) return false;
    const size_t n = std::min(kPiece, bytes - fed);
    char* buffer = ogg_sync_buffer(sync, long(n));
    if (!buffer) return false;
    std::memcpy(buffer, source + fed, n);
    ogg_sync_wrote(sync, long(n));
    fed += n;
    return true;
  }
};

}  // namespace

// A decoder built from one stream's identification and setup headers.
struct COggMemoryDecoder::Setup {
  std::vector<uint8_t> identification, codebooks;  // the two headers' bytes
  vorbis_info info;
  vorbis_dsp_state dsp;
  vorbis_block block;
  bool built = false;  // dsp and block made from info

  Setup() { vorbis_info_init(&info); }
  ~Setup() {
    if (built) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_info_clear(&info);
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;
};

COggMemoryDecoder::COggMemoryDecoder() = default;
COggMemoryDecoder::~COggMemoryDecoder() = default;

int32_t COggMemoryDecoder::DecodeAll(const uint8_t* source, size_t bytes, uint8_t* output, size_t capacity) {
  if (!source || !output) return 0;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  Feeder feeder{&sync, source, bytes};
  feeder.Feed();

  ogg_page page;
  ogg_packet packet;
  ogg_stream_state stream;
  vorbis_comment comment;
  // The headers are read into a setup of the stream's own; the kept one
  // decodes instead when both its headers are byte for byte the stream's.
  std::unique_ptr<Setup> fresh;
  bool streamInit = false;
  size_t written = 0;
  const auto bytesOf = [](const ogg_packet& p) {
    return std::vector<uint8_t>(p.packet, p.packet + (p.bytes > 0 ? p.bytes : 0));
  };

  auto finish = [&]() {
    if (streamInit) {
      ogg_stream_clear(&stream);
      vorbis_comment_clear(&comment);
    }
    ogg_sync_clear(&sync);
    return int32_t(written);
  };

  if (ogg_sync_pageout(&sync, &page) != 1) {
    if (feeder.fed >= kPiece) host::DebugLog("Must not be Vorbis data");
    return finish();
  }
  ogg_stream_init(&stream, ogg_page_serialno(&page));
  fresh = std::make_unique<Setup>();
  vorbis_comment_init(&comment);
  streamInit = true;
  if (ogg_stream_pagein(&stream, &page) < 0) {
    host::DebugLog("Error reading first page of Ogg bitstream data.\n");
    return finish();
  }
  if (ogg_stream_packetout(&stream, &packet) != 1) {
    host::DebugLog("Error reading initial header packet.\n");
    return finish();
  }
  if (vorbis_synthesis_headerin(&fresh->info, &comment, &packet) < 0) {
    host::DebugLog("This Ogg bitstream does not contain Vorbis ");
    return finish();
  }
  fresh->identification = bytesOf(packet);

  // The comment and codebook headers. The codebooks of the kept setup were
  // read whole after the same identification: they would be again.
  bool kept = false;
  for (int headers = 0; headers < 2;) {
    const int result = ogg_sync_pageout(&sync, &page);
    if (result == 0) {
      if (!feeder.Feed()) {
        host::DebugLog("End of file before finding all Vorbis headers!\n");
        return finish();
      }
      continue;
    }
    if (result < 0) continue;
    ogg_stream_pagein(&stream, &page);
    while (headers < 2) {
      const int got = ogg_stream_packetout(&stream, &packet);
      if (got == 0) break;
      if (got > 0 && headers == 1) {
        fresh->codebooks = bytesOf(packet);
        kept = setup_ && setup_->identification == fresh->identification && setup_->codebooks == fresh->codebooks;
      }
      if (got < 0 || (!kept && vorbis_synthesis_headerin(&fresh->info, &comment, &packet) < 0)) {
        host::DebugLog("Corrupt secondary header.  Exiting.\n");
        return finish();
      }
      ++headers;
    }
  }

  Setup& setup = kept ? *setup_ : *fresh;
  const int channels = setup.info.channels;
  if (channels < 1 || channels > 255) return finish();
  const int blockSamples = 4096 / channels;
  if (kept) {
    vorbis_synthesis_restart(&setup.dsp);
  } else {
    if (vorbis_synthesis_init(&setup.dsp, &setup.info) != 0) return finish();
    vorbis_block_init(&setup.dsp, &setup.block);
    setup.built = true;
    setup_ = std::move(fresh);
  }
  vorbis_dsp_state& dsp = setup.dsp;
  vorbis_block& block = setup.block;

  // Packets left in the stream after the headers are decoded first.
  bool ended = false;
  auto drainPackets = [&]() {
    for (int got; (got = ogg_stream_packetout(&stream, &packet)) != 0;) {
      if (got < 0) continue;  // a hole in the stream: no packet, the next one
      if (vorbis_synthesis(&block, &packet) == 0) vorbis_synthesis_blockin(&dsp, &block);
      float** pcm;
      int samples;
      while ((samples = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
        const size_t frameBytes = size_t(channels) * 2;
        const int room = int(std::min<size_t>((capacity - written) / frameBytes, size_t(blockSamples)));
        const int take = std::min(samples, room);
        if (take == 0) {
          ended = true;  // the output is full: the rest is cut off
          return;
        }
        const size_t n = size_t(take) * frameBytes;
        sound::InterleavePcm16(pcm, channels, take, conversion_);
        std::memcpy(output + written, conversion_, n);
        written += n;
        vorbis_synthesis_read(&dsp, take);
      }
    }
  };
  drainPackets();
  while (!ended) {
    const int result = ogg_sync_pageout(&sync, &page);
    if (result == 0) {
      if (!feeder.Feed()) break;
      continue;
    }
    if (result < 0) {
      host::DebugLog("Corrupt or missing data in bitstream");
      continue;
    }
    ogg_stream_pagein(&stream, &page);
    drainPackets();
    if (ogg_page_eos(&page)) break;
  }
  return finish();
}
