// The numbered system settings that screens read and change, each kept in a
// word of the system file's settings block, the auto mode and the run
// counter, and the seen-CG queries with their percentages.
#include <algorithm>

#include "core/common_game.h"
#include "sound/music_player.h"
#include "sysdata/system_file.h"

namespace {

constexpr int32_t kNoField = -1;

// The settings-block offset that setting n is read from (write false) or
// written to (write true); kNoField when there is none.
int32_t SettingOffset(int32_t n, bool write, int32_t movieVolumeNotUse, int32_t soundVoiceVolumeNotUse) {
  switch (n) {
    case 2: return 140;
    case 4: return 84;
    case 6: return 164;
    case 100: return 176;
    case 101: return 184;
    case 102: return 180;
    case 105: return 136;
    case 200: return 192;
    case 201: return 200;
    case 202: return 196;
    case 103:
    case 203: {
      // The movie's volume and switch may follow the music, effects or voices.
      const bool volume = n == 103;
      if (write) return movieVolumeNotUse == 0 ? (volume ? 188 : 204) : kNoField;
      switch (movieVolumeNotUse) {
        case 1: return volume ? 176 : 192;
        case 2: return volume ? 184 : 200;
        case 3: return volume ? 180 : 196;
        default: return volume ? 188 : 204;
      }
    }
    case 104:
    case 204: {
      const bool volume = n == 104;
      if (write) return soundVoiceVolumeNotUse == 0 ? (volume ? 212 : 216) : kNoField;
      if (soundVoiceVolumeNotUse) return volume ? 180 : 196;
      return volume ? 212 : 216;
    }
    default:
      if (n >= 300 && n < 316) return 1792 + 4 * (n - 300);
      if (n >= 400 && n < 416) return 1856 + 4 * (n - 400);
      return kNoField;
  }
}

}  // namespace

int32_t CCommonGame::GetSystemSetting(int32_t n) {
  const int32_t at = SettingOffset(n, false, config_.movieVolumeNotUse, config_.soundVoiceVolumeNotUse);
  return systemFile_ && at != kNoField ? systemFile_->GetSystemDataWord(at) : 0;
}

void CCommonGame::SetSystemSetting(int32_t n, int32_t value) {
  const int32_t at = SettingOffset(n, true, config_.movieVolumeNotUse, config_.soundVoiceVolumeNotUse);
  if (!systemFile_ || at == kNoField) return;
  systemFile_->SetSystemDataWord(at, value);
  // The music that plays takes a new music volume at once.
  if (n == 100 && GetMusicPlayer()) GetMusicPlayer()->SetVolume(std::clamp(value, 0, 100));
  if (n != 200) return;
  // Music on resumes the music the script last asked for; off stops it
  // but remembers it.
  const int32_t music = script_.musicToRestore;
  if (value != 0 && music != -1) {
    PlayMusic(music, script_.musicLoopsToRestore, -9999, -1, -1);
  } else if (value == 0) {
    StopMusic(-1);
    script_.musicToRestore = music;
  }
}

void CCommonGame::SetAutoMode(int32_t on) {
  autoMode_ = on;
  SetSystemSetting(6, on);
}

int32_t CCommonGame::GetPlayCount() const {
  return systemFile_ ? systemFile_->GetSystemInt(sysfile::SystemField::kRunCount) : 0;
}

void CCommonGame::CountPlay() {
  if (playCounted_ || !systemFile_) return;
  playCounted_ = 1;
  const int32_t count = GetPlayCount();
  if (count < 0x7FFFFFFE) systemFile_->SetSystemInt(sysfile::SystemField::kRunCount, count + 1);
}

void CCommonGame::ResetPlayCount() {
  if (systemFile_) systemFile_->SetSystemInt(sysfile::SystemField::kRunCount, 0);
}

int32_t CCommonGame::Percent(int64_t seen, int64_t total) {
  if (seen <= 0) return 0;
  if (total <= 0) total = 1;
  const int64_t p = seen * 100 / total;
  if (p < 1) return 1;
  if (p >= 100 && seen < total) return 99;
  return int32_t(p > 100 ? 100 : p);
}

int CCommonGame::IsCGSeen(int32_t list, int32_t index) {
  return systemFile_ ? systemFile_->CheckCGFlag(list, index) : 0;
}

int32_t CCommonGame::GetCGListPercent(int32_t list) {
  const int32_t total = GetCGCount(list);
  int32_t seen = 0;
  for (int32_t i = 0; i < total; ++i) seen += IsCGSeen(list, i) ? 1 : 0;
  return Percent(seen, total);
}

int32_t CCommonGame::GetCGPercent() {
  int64_t seen = 0, total = 0;
  for (int32_t list = 0; list < GetCGListCount(); ++list) {
    const int32_t count = GetCGCount(list);
    total += count;
    for (int32_t i = 0; i < count; ++i) seen += IsCGSeen(list, i) ? 1 : 0;
  }
  return Percent(seen, total);
}
