// What the application shell needs of the machine and of the system file, in
// one replaceable place: the processor and desktop queries, the
// single-instance lock, the clock and the message queue, the window, and the
// life of the system file. The real one talks to the host layer; the shell's
// tests replace it with a scripted one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/clock.h"
#include "host/event_pump.h"
#include "host/scripted_input.h"
#include "host/system_info.h"
#include "host/window.h"

class CSystemFile;

class CShellHost {
 public:
  CShellHost();
  virtual ~CShellHost();
  CShellHost(const CShellHost&) = delete;
  CShellHost& operator=(const CShellHost&) = delete;

  virtual bool HasMmx();
  // False with the reason when no display can be reached.
  virtual bool QueryDesktop(host::DesktopMode* out, std::string* error);
  // Takes the game folder's lock named after the game; false when another
  // running copy holds it or the lock cannot be taken (a folder where the
  // lock file cannot be made at all, nor any other file, lets the game
  // start). A copy that is ending is waited for.
  virtual bool TakeInstanceLock(const char* name);
  // The lock had to wait for an ending copy, which wrote its files after
  // this copy had read them.
  virtual bool InstanceLockWaited();
  // This copy is ending: a start from now on waits for the release.
  virtual void MarkInstanceEnding();
  virtual void ReleaseInstanceLock();
  virtual uint32_t TimeSeed();
  // The clock is the scripted run's virtual one when there is a scripted run.
  virtual host::Clock& GetClock();
  virtual host::MessageSource& GetMessages();
  // The scripted run of GAME_INPUT_SCRIPT (host/scripted_input.h), null in a
  // normal run; the main loop reports every frame to it.
  virtual host::ScriptedInput* GetScriptedInput();
  virtual std::unique_ptr<host::Window> CreateWindow(const host::WindowSettings& settings,
                                                     host::WindowProcedure procedure, std::string* error);

  // The system file. The counts go to the system file's layout before it is
  // made; -1 leaves a count at its default.
  virtual void SetSystemFileCounts(int32_t cgListTotal, int32_t cgListCount, int32_t scriptCount);
  virtual CSystemFile* CreateSystemFile();
  virtual void DeleteSystemFile(CSystemFile* file);
  virtual void RecomputeFlagDimensions(CSystemFile* file);
  virtual int LoadSystemFile(CSystemFile* file, int showError);
  virtual int SaveSystemFile(CSystemFile* file, int showError);
  // The same save handed to the queued writes (CSystemFile::QueueSave).
  virtual int QueueSystemFileSave(CSystemFile* file, int showError);
  virtual void GetStoredWindowPosition(CSystemFile* file, int32_t* x, int32_t* y);
  virtual bool IsFullScreenSetting(CSystemFile* file);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
