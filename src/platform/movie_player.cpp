#include "platform/movie_player.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "host/debug_log.h"
#include "host/event_pump.h"
#include "host/game_folder.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_decoder.h"
#include "platform/movie_input.h"
#include "platform/sound_mixer.h"

namespace {

// The disk path of a game path that the player may open; empty when refused.
std::string MoviePath(const char* path) {
  std::string disk;
  if (!path || std::strlen(path) > CMoviePlayer::kMaxPathBytes) return disk;
  if (!host::IsSafeGamePath(path) || !host::ResolveGamePath(path, &disk)) disk.clear();
  return disk;
}

}  // namespace

CMoviePlayer::CMoviePlayer(host::Window* window, uint32_t notificationMessage, int32_t useVmr9)
    : window_(window),
      message_(notificationMessage),
      useVmr9_(useVmr9),
      thread_(std::make_unique<platform::movie::DecoderThread>()) {
  StartLoadingLibraries();
}

void CMoviePlayer::StartLoadingLibraries() { platform::movie::StartLoadingMovieLibraries(); }

void CMoviePlayer::FinishLoadingLibraries() { platform::movie::FinishLoadingMovieLibraries(); }

bool CMoviePlayer::LibrariesLoading() const { return platform::movie::MovieLibrariesLoading(); }

CMoviePlayer::~CMoviePlayer() {
  Stop();
  Teardown();
  // The game is going: the program may end next.
  FinishLoadingLibraries();
}

void CMoviePlayer::SetOutputs(std::function<CDirectDrawDisplay*()> display,
                              std::shared_ptr<platform::SoundMixer> mixer) {
  display_ = std::move(display);
  mixer_ = std::move(mixer);
}

void CMoviePlayer::SetVolume(int32_t volume) { volume_ = std::clamp(volume, 0, 100); }

int CMoviePlayer::Play(const char* path, int64_t start) {
  // A copy first: Resume hands over the player's own path.
  std::string name = path ? path : "";
  Stop();
  Teardown();
  if (name.size() > kMaxPathBytes) return 0;
  path_ = name;
  const std::string disk = MoviePath(name.c_str());
  if (!window_ || disk.empty()) return 0;

  // Only what tells a movie from another file is done here; the header and
  // the streams are read and the decoders opened on the decoder's thread,
  // and a movie found to have nothing to play there ends as its end does.
  auto input = std::make_unique<platform::movie::Input>();
  if (!input->Identify(disk)) return 0;
  platform::movie::Decoder::Output out;
  out.mixer = mixer_;
  out.gain = platform::GainOfAttenuation(volume_ * 100 - 10000);
  host::Window* window = window_;
  const uint32_t message = message_;
  out.notice = [window, message] { host::PostMessage(window, message, 0, 0); };
  auto decoder = std::make_unique<platform::movie::Decoder>(std::move(input), start > 0 ? start / kUnitsPerMs : 0,
                                                             std::move(out));
  if (!decoder->Start(thread_.get())) return 0;
  decoder_ = std::move(decoder);
  finished_ = 0;
  playing_ = 1;
  return 1;
}

int CMoviePlayer::Stop() {
  if (!playing_) return 0;
  // After the end the movie is gone already; only the flag is left.
  Teardown();
  if (CDirectDrawDisplay* display = Display()) display->DropVideo();
  playing_ = 0;
  return 1;
}

void CMoviePlayer::Teardown() {
  // The sound stops now; the decoding stops and is freed on its thread,
  // and then the heap it leaves free goes back.
  if (!decoder_) return;
  platform::movie::Decoder::Discard(std::move(decoder_));
  TrimHeapLater();
}

void CMoviePlayer::TrimHeapLater() {
  // What the movie freed, on this thread's heap and on the others', goes
  // back to the system: a movie's frames and packets leave megabytes of
  // free heap behind, which the next movie is a long way off.
  thread_->Post([] { malloc_trim(0); });
}

void CMoviePlayer::ShowDueFrame() {
  platform::movie::FramePtr frame = decoder_->TakeDueFrame();
  CDirectDrawDisplay* display = Display();
  if (frame && display) display->ShowVideoFrame(platform::movie::PlanesOf(*frame));
}

int CMoviePlayer::HandleEvents() {
  if (!decoder_) return 1;
  const platform::movie::Decoder::Events events = decoder_->TakeEvents();
  if (events.ended) {
    host::DebugLog("[EC_COMPLETE]");
    finished_ = 1;
    Teardown();
    return 0;
  }
  if (events.frameDue) ShowDueFrame();
  return 0;
}

int CMoviePlayer::RepaintVideo(host::Window*) {
  if (CDirectDrawDisplay* display = Display()) display->RepaintVideo();
  return 1;
}

int64_t CMoviePlayer::GetCurrentPosition() const {
  return decoder_ ? decoder_->PositionMs() * kUnitsPerMs : -1;
}

int CMoviePlayer::Suspend() {
  savedPosition_ = GetCurrentPosition();
  resumable_ = decoder_ != nullptr;
  Stop();
  return 1;
}

int CMoviePlayer::Resume() {
  if (!resumable_) return 1;
  resumable_ = false;
  const std::string path = path_;
  Play(path.c_str(), savedPosition_ > 0 ? savedPosition_ : 0);
  return 1;
}

int CMoviePlayer::ProbeFile(const char* path) {
  const std::string disk = MoviePath(path);
  if (disk.empty()) return 0;
  int level;
  {
    platform::movie::Input input;
    level = input.Open(disk);
  }
  if (!decoder_) TrimHeapLater();
  return level;
}
