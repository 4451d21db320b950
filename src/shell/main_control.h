// The application shell: reads the mainControl and game settings, counts the
// tables that size the system file, creates and loads the system file, runs
// the start-up checks, opens the main window and runs the timed main loop
// that drives the game object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/system_info.h"
#include "host/window.h"
#include "shell/shell_game.h"
#include "shell/wheel_message_translator.h"

class CCommonGame;
class CConfigFile;
class CShellHost;
class CSystemFile;
class CTextTable;

class CMainControl {
 public:
  // A null system file or translator is made (and owned) here; a null host
  // means the real machine.
  CMainControl(CSystemFile* systemFile, CWheelMessageTranslator* wheel, CShellHost* host = nullptr);
  ~CMainControl();
  CMainControl(const CMainControl&) = delete;
  CMainControl& operator=(const CMainControl&) = delete;

  // 1 to go on, 0 to stop.
  int CheckStartup();
  // Opens the main window with the given procedure (null: the shell's own).
  host::Window* CreateMainWindow(host::WindowProcedure procedure = nullptr);
  // 1 after the quit message, 0 when the game refused to start.
  int MainLoop(CCommonGame* game);
  int MainLoop(CShellGame& game);
  void Release();

  void GetWindowSize(int32_t* width, int32_t* height) const;
  void GetDesktopSize(int32_t* width, int32_t* height) const;
  int32_t GetDesktopDepth() const { return desktop_.bitsPerPixel; }
  host::Window* GetWindow() const { return window_.get(); }
  CSystemFile* GetSystemFile() const { return systemFile_; }
  const std::string& GetWindowTitle() const { return windowTitle_; }
  // Why no display could be reached or the window could not be opened
  // (empty while they could): the program then stops with a failure.
  const std::string& GetDisplayError() const { return displayError_; }
  // The CG list tables and the script count found at construction.
  int32_t GetCgListCount() const { return cgListCount_; }
  int32_t GetScriptCount() const { return scriptCount_; }

  // The shell's window procedure: the end of the window's life, and every
  // other message to the running game.
  static host::LRESULT MainWindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                      host::LPARAM lParam);

 private:
  int32_t MainInt(const char* key, int32_t fallback) const;
  std::string MainString(const char* key, const char* fallback) const;
  int32_t GameInt(const char* key, int32_t fallback) const;
  std::string GameString(const char* key, const char* fallback) const;
  void CountTables();
  // The box of a failed check; true when the program is to stop.
  bool RefuseCheck(bool mustAbort, const std::string& message, const std::string& title);

  std::unique_ptr<CShellHost> ownedHost_;
  CShellHost* host_ = nullptr;
  CSystemFile* systemFile_ = nullptr;
  bool ownsSystemFile_ = false;
  CWheelMessageTranslator* wheel_ = nullptr;
  bool ownsWheel_ = false;
  std::string windowTitle_;
  int32_t windowWidth_ = 800, windowHeight_ = 600;
  host::DesktopMode desktop_;
  bool desktopKnown_ = false;
  std::string displayError_;
  std::unique_ptr<CTextTable> mainTable_, gameTable_;
  std::unique_ptr<CConfigFile> mainSettings_, gameSettings_;
  std::unique_ptr<host::Window> window_;
  bool instanceLocked_ = false;
  bool stoppedInChecks_ = false;
  bool released_ = false;
  int32_t oldUseGeneralFlag_ = 1;
  int32_t cgListCount_ = 0, scriptCount_ = 1;
};
