// The music room (mode 8): the pieces of "kel\listenbgmlist.xtx" in a
// scrolling column of rows, played through the game's music player with five
// transport buttons (rewind, play, fast forward, pause, stop), the track
// number and length, and a volume slider that acts only while the room is
// open. Pieces not heard yet in the game may be shown under a placeholder and
// refused. The play state goes to the script variables of the music room and
// may restart the back script.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "core/common_general.h"
#include "text/text_table.h"
#include "ui/cursor_animation.h"

class CMusicPlayer;
class CNumberDisplay;
class CPicture;
class CSlider;
class CTextWriter;
class CTwoStateButton;

class CListenBGM : public CCommonGeneral {
 public:
  enum Button : int32_t { kRewind = 0, kPlay = 1, kFastForward = 2, kPause = 3, kStop = 4, kButtons = 5 };
  enum State : int32_t { kStopped = 0, kPlaying = 1, kPaused = 2 };

  explicit CListenBGM(CCommonGame* game);
  ~CListenBGM() override;

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  int32_t PrintForCapture() override { return Print(); }

  // The transport. Playing needs a heard entry; with an empty list nothing
  // changes.
  void PlaySelected();
  void Next();
  void Previous();
  void TogglePause();
  void Stop();
  void MoveSelection(int32_t step);
  // The visible row under the point (rows are one row step high), or -1.
  int32_t HitTestRow(int32_t x, int32_t y) const;

  int32_t GetEntryCount() const { return int32_t(entries_.size()); }
  int32_t GetTopRow() const { return topRow_; }
  int32_t GetSelected() const { return selected_; }
  int32_t GetPlayState() const { return state_; }
  int32_t GetPlayingEntry() const { return playing_; }
  int32_t GetVolume() const { return volume_; }
  int32_t GetVisibleRows() const { return s_.rows; }
  // Length in milliseconds (one second more than listed), heard flag.
  int32_t GetLength(int32_t entry) const { return entries_[size_t(entry)].length; }
  int IsHeard(int32_t entry) const { return entries_[size_t(entry)].heard; }
  CTwoStateButton* GetButton(int32_t b) const { return buttons_[size_t(b)].get(); }
  CSlider* GetSlider() const { return slider_.get(); }
  const CCursorAnimation& GetCursor() const { return cursor_; }

 private:
  struct Entry {
    int32_t length = 1000;
    int heard = 1;
    int32_t music = -1;
    std::string unheardText;
    int32_t nameHalf = 0, unheardHalf = 0;
  };
  struct Settings {
    int32_t playRestart = 0, stopRestart = 0, pauseRestart = 0;
    int32_t volumeMin = 80, volumeMax = 100;
    int32_t rows = 8, checkListen = 0, useCannotByList = 0;
    std::string cannotName = enc::GetBuiltInTexts().unknownTitle;
    std::string volumeName = "ta_opt_bar";
    int32_t volumeX = 53, volumeY = 464, volumeW = 338, volumeH = 17, volumeMasked = 1;
    int32_t fadeIn = 0, fadeOut = 20, loop = 0;
    int32_t messageColor[3] = {255, 255, 255}, cannotColor[3] = {128, 128, 128};
    std::string numberName = "ta_bgm_num1", cursorName = "ta_bgm_selc";
    int32_t fontSize = 22, digitW = 16, digitH = 22, digitStep = 16;
    int32_t trackAndTime = 1;
    int32_t trackX = 162, trackY = 101, minuteX = 276, minuteY = 101, secondX = 334, secondY = 101;
    int32_t animeFlag = 1, animeType = 5, animeSpeed = 1, animePattern = 8;
    int32_t nameX = 0, nameY = 0;
    int32_t cursorX = 76, cursorY = 199, cursorW = 294, cursorH = 27, cursorNextX = 0, cursorNextY = 26;
  };

  void ReadSettings();
  void ReadEntries();
  CMusicPlayer* Player() const;
  CPicture* Background() const;
  void SetLooks(int32_t play, int32_t pause, int32_t stop);
  void ScrollIntoView();
  void PrintRow(int32_t entry);
  void PrintCursor(int32_t row);
  void PrintNumber(int32_t x, int32_t y, int32_t value);
  void StartMusic(int32_t entry);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void PublishState(int32_t state);
  void UpdateCursorFrame() { cursor_.UpdateFrame(); }
  void AdvanceCursor();

  Settings s_;
  CTextTable list_;
  std::vector<Entry> entries_;
  std::array<std::unique_ptr<CTwoStateButton>, kButtons> buttons_;
  std::unique_ptr<CNumberDisplay> numbers_;
  std::unique_ptr<CTextWriter> writer_;
  std::unique_ptr<CSlider> slider_;
  CPicture* cursorPicture_ = nullptr;
  CCursorAnimation cursor_;
  int32_t topRow_ = 0, selected_ = 0, state_ = kStopped, playing_ = -1, lastStarted_ = 0;
  int32_t volume_ = 0, previousVolume_ = 0, savedVolume_ = 0;
};
