/*
 * Runs one movie from the choice of its name to the way out. Init settles the name and starts the
 * player, then Calc polls each frame until the movie has finished, failed to start or been clicked
 * away. SetCallParameters must come before Init, since Init uses up the pending name. The flag it
 * sets also decides whether Calc ends with the next mode or with the script's run flag.
 */
#include "screens/print_movie.h"

#include "core/common_game.h"
#include "core/mode_table.h"
#include "platform/movie_player.h"

namespace {

// "ムービー番号": the variable that chooses the movie.
constexpr char kDefaultMovieVariable[] = "\x83\x80\x81\x5B\x83\x72\x81\x5B\x94\xD4\x8D\x86";
constexpr int32_t kMovieVolumeSetting = 103, kMovieOnSetting = 203;

std::string MoviePath(const std::string& name) { return "movie\\" + name; }

}  // namespace

CPrintMovie::CPrintMovie(CCommonGame* game) : CMovieScreen(game) {
  ownMode_ = mode::kPrintMovie;
  LoadSettings("PrintMovie", 64);
  GetSettingMode("nextMode", &nextMode_);
  const char* text = nullptr;
  if (GetSettingString(&text, "movieFileName") && text) movieFileName_ = text;
  codecCheckFileName_ = movieFileName_;
  if (GetSettingString(&text, "codecCheckFileName") && text) codecCheckFileName_ = text;
  GetSettingInt(&noSkipFlag_, "noSKipFlag");
  GetSettingInt(&selectByVarFlag_, "selectByVarFlag");
  if (selectByVarFlag_) {
    const char* name = kDefaultMovieVariable;
    GetSettingString(&name, "selectMovieVarName");
    // -1 for no variable name keeps Init from reading a variable at all.
    movieVariable_ = name ? game_->GetVariableNumber(name) : -1;
  }
  // The exit picture's fill and capture, read here with this screen's defaults.
  fade_.fillExitScreen = 1;
  GetSettingInt(&fade_.fillExitScreen, "fillExitScreenFlag");
  GetSettingInt(&fade_.exitColor[0], "exitFadeOutColorR");
  GetSettingInt(&fade_.exitColor[1], "exitFadeOutColorG");
  GetSettingInt(&fade_.exitColor[2], "exitFadeOutColorB");
  GetSettingInt(&fade_.createExitScreen, "createExitScreenFlag");
}

void CPrintMovie::SetCallParameters(int32_t count, const int32_t* values) {
  const int32_t n = count > 0 && values ? values[0] : 1;
  // A number the list does not have plays the default movie.
  const char* name = game_->GetMovieName(n);
  pendingName_ = name ? name : movieFileName_;
  pending_ = 1;
  resumeScript_ = 1;
}

void CPrintMovie::Init() {
  game_->StopMusic(-1);
  game_->StopVoicesAndSounds();
  startFailed_ = 0;
  handedToScript_ = 0;
  if (game_->GetCodecErrorRunMode() == 0) return;
  std::string name = movieFileName_;
  if (pending_) {
    name = pendingName_;
    pending_ = 0;
  } else if (selectByVarFlag_ && movieVariable_ >= 0) {
    const int32_t v = game_->GetVariable(movieVariable_);
    const char* listed = v > 0 ? game_->GetMovieName(v) : nullptr;
    if (v > 0 && listed) name = listed;
  }
  CMoviePlayer* player = game_->GetMoviePlayer();
  if (!player) {
    startFailed_ = 1;
    return;
  }
  // With the movie sound setting at 0 the movie still plays, but at volume 0.
  player->SetVolume(game_->GetSystemSetting(kMovieOnSetting) ? game_->GetSystemSetting(kMovieVolumeSetting) : 0);
  startFailed_ = player->Play(MoviePath(name).c_str()) ? 0 : 1;
}

int32_t CPrintMovie::Calc() {
  // resumeScript_ is already 0 after the hand-over, so without this test the next frame would
  // return nextMode_ over the script's choice.
  if (handedToScript_) return -1;
  CMoviePlayer* player = game_->GetMoviePlayer();
  bool done = startFailed_ || !player || player->IsFinished();
  if (!noSkipFlag_ && (CheckMouseButton(0) || CheckMouseButton(1))) done = true;
  if (game_->GetCodecErrorRunMode() == 0) {
    // Movies are off: a script that opened the screen goes on at once.
    if (!resumeScript_) return nextMode_;
    done = true;
  }
  if (!done) return -1;
  if (player) player->Stop();
  game_->HideCursor();
  if (fade_.fillExitScreen) FillExitScreen();
  if (!resumeScript_) return nextMode_;
  // Cleared so that a later entry without a script call leaves through nextMode_.
  resumeScript_ = 0;
  handedToScript_ = 1;
  game_->SetScriptRunFlag(1);
  return -1;
}

int CPrintMovie::CheckCodec() {
  CMoviePlayer* player = game_->GetMoviePlayer();
  return player ? player->ProbeFile(MoviePath(codecCheckFileName_).c_str()) : 0;
}
