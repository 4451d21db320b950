// The streaming Ogg Vorbis decoder of the music channels.
#include "sound/ogg_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/debug_log.h"
#include "sound/music_file.h"
#include "sound/pcm_conversion.h"

namespace {

constexpr size_t kPiece = 4096;

}  // namespace

bool COggDecoder::ReadPiece() {
  char* buffer = ogg_sync_buffer(&sync_, long(kPiece));
  const size_t n = buffer ? file_->Read(reinterpret_cast<uint8_t*>(buffer), kPiece) : 0;
  ogg_sync_wrote(&sync_, long(n));
  lastReadEmpty_ = n == 0;
  return n > 0;
}

int COggDecoder::Open(IMusicFile* file) {
  Close();
  std::snprintf(refusal_, sizeof refusal_, "not an Ogg Vorbis stream");
  if (!file) return 0;
  file_ = file;
  ogg_sync_init(&sync_);
  syncInit_ = true;
  host::DebugLog("S");
  ReadPiece();
  if (ogg_sync_pageout(&sync_, &page_) != 1) {
    host::DebugLog(lastReadEmpty_ ? "[error1inOggDecoder]" : "Must not be Vorbis data");
    Close();
    return 0;
  }
  ogg_stream_init(&stream_, ogg_page_serialno(&page_));
  vorbis_info_init(&info_);
  vorbis_comment_init(&comment_);
  streamInit_ = true;
  if (ogg_stream_pagein(&stream_, &page_) < 0) {
    host::DebugLog("Error reading first page of Ogg bitstream data.\n");
    Close();
    return 0;
  }
  if (ogg_stream_packetout(&stream_, &packet_) != 1) {
    host::DebugLog("Error reading initial header packet.\n");
    Close();
    return 0;
  }
  if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) {
    host::DebugLog("This Ogg bitstream does not contain Vorbis ");
    Close();
    return 0;
  }
  for (int headers = 0; headers < 2;) {
    const int result = ogg_sync_pageout(&sync_, &page_);
    if (result == 0) {
      host::DebugLog("A");
      if (!ReadPiece()) {
        host::DebugLog("End of file before finding all Vorbis headers!\n");
        Close();
        return 0;
      }
      continue;
    }
    if (result < 0) continue;
    ogg_stream_pagein(&stream_, &page_);
    while (headers < 2) {
      const int got = ogg_stream_packetout(&stream_, &packet_);
      if (got == 0) break;
      if (got < 0 || vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) {
        host::DebugLog("Corrupt secondary header.  Exiting.\n");
        Close();
        return 0;
      }
      ++headers;
    }
  }
  // Mono and stereo at any sane rate are turned into the buffers' 44100 Hz
  // stereo; other streams are refused with the reason.
  if (info_.channels != 1 && info_.channels != 2) {
    std::snprintf(refusal_, sizeof refusal_, "%d channels (only mono or stereo plays)", info_.channels);
    Close();
    return 0;
  }
  if (info_.rate < kMinRate || info_.rate > kMaxRate) {
    std::snprintf(refusal_, sizeof refusal_, "a rate of %ld Hz (%ld to %ld play)", info_.rate, kMinRate, kMaxRate);
    Close();
    return 0;
  }
  channels_ = info_.channels;
  converting_ = channels_ != 2 || info_.rate != sound::CMusicResampler::kOutputRate;
  if (converting_) {
    resampler_.Reset(int32_t(info_.rate));
    finished_ = false;
    // As many frames of the piece as fill the output area at most.
    blockSamples_ = int(std::clamp<int64_t>(kOutputFrames * info_.rate / sound::CMusicResampler::kOutputRate - 2,
                                            1, kOutputFrames));
  } else {
    blockSamples_ = 4096 / info_.channels;
  }
  if (vorbis_synthesis_init(&dsp_, &info_) != 0) {
    Close();
    return 0;
  }
  vorbis_block_init(&dsp_, &block_);
  synthesisInit_ = true;
  needData_ = false;
  needPacket_ = true;
  needSynthesis_ = true;
  return 1;
}

int32_t COggDecoder::Decode() {
  if (!synthesisInit_) return 0;
  for (;;) {
    float** pcm = nullptr;
    const int samples = NextSamples(&pcm);
    if (samples == 0) {
      // The rest of the piece's last frame, once.
      if (!converting_ || finished_) return 0;
      finished_ = true;
      return int32_t(resampler_.Finish(output_) * 4);
    }
    const int n = std::min(samples, blockSamples_);
    if (!converting_) {
      sound::InterleavePcm16(pcm, info_.channels, n, output_);
      vorbis_synthesis_read(&dsp_, n);
      return n * info_.channels * 2;
    }
    for (int i = 0; i < n; ++i) {
      piece_[2 * i] = sound::FloatToPcm16(pcm[0][i]);
      piece_[2 * i + 1] = sound::FloatToPcm16(pcm[channels_ - 1][i]);
    }
    vorbis_synthesis_read(&dsp_, n);
    // A few frames of a piece slower than the output may complete none.
    const size_t frames = resampler_.Take(piece_, size_t(n), output_);
    if (frames > 0) return int32_t(frames * 4);
  }
}

int COggDecoder::NextSamples(float*** out) {
  float** pcm = nullptr;
  int samples = 0;
  for (;;) {
    if (needData_) {
      const bool read = ReadPiece();
      needData_ = false;
      const int result = ogg_sync_pageout(&sync_, &page_);
      if (result == 0) {
        needData_ = true;
        if (!read) return 0;
      } else if (result < 0) {
        host::DebugLog("Corrupt or missing data in bitstream");
      } else {
        ogg_stream_pagein(&stream_, &page_);
        needPacket_ = true;
        needSynthesis_ = true;
      }
      continue;
    }
    if (needPacket_) {
      const int got = ogg_stream_packetout(&stream_, &packet_);
      if (got == 0) {
        needData_ = true;
        continue;
      }
      if (got < 0) continue;  // a hole in the stream: the next packet
      needPacket_ = false;
    }
    if (needSynthesis_ && vorbis_synthesis(&block_, &packet_) == 0) {
      vorbis_synthesis_blockin(&dsp_, &block_);
      needSynthesis_ = false;
    }
    samples = vorbis_synthesis_pcmout(&dsp_, &pcm);
    if (samples > 0) break;
    needSynthesis_ = true;
    needPacket_ = true;
  }
  *out = pcm;
  return samples;
}

void COggDecoder::Close() {
  if (synthesisInit_) {
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
  }
  if (streamInit_) {
    ogg_stream_clear(&stream_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  if (syncInit_) ogg_sync_clear(&sync_);
  syncInit_ = streamInit_ = synthesisInit_ = false;
  file_ = nullptr;
}
