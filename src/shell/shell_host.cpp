/*
 * Carries out the shell's requests by forwarding them to the host layer and to the system file.
 * One Parts object holds what must last between calls: the lock, the event pump, the optional
 * scripted run and a hold on the video. That hold begins with the desktop query and ends once
 * window creation has been tried. Whether there is a scripted run is settled at construction and
 * decides both the clock and the random seed.
 */
#include "shell/shell_host.h"

#include <ctime>
#include <new>

#include "host/debug_log.h"
#include "host/instance_lock.h"
#include "sysdata/system_file.h"

struct CShellHost::Parts {
  host::InstanceLock lock;
  host::EventPump pump;
  std::unique_ptr<host::ScriptedInput> scripted = host::ScriptedInput::FromEnvironment();
  // The video started for the desktop query stays up for the window, which
  // is made soon after: SDL's video is set up once, not twice.
  bool videoHeld = false;
  // Clearing the flag makes a second call harmless: the destructor's call after CreateWindow does
  // nothing.
  void DropVideo() {
    if (videoHeld) host::StopVideo();
    videoHeld = false;
  }
  ~Parts() { DropVideo(); }
};

CShellHost::CShellHost() : parts_(std::make_unique<Parts>()) {}
CShellHost::~CShellHost() = default;

bool CShellHost::HasMmx() { return host::CpuHasMmx(); }
bool CShellHost::QueryDesktop(host::DesktopMode* out, std::string* error) {
  // A failed start leaves the flag false, so a later query tries again.
  if (!parts_->videoHeld) parts_->videoHeld = host::StartVideo(nullptr);
  return host::QueryDesktop(out, error);
}

bool CShellHost::TakeInstanceLock(const char* name) {
  // A lock that cannot be taken is another copy's for all this copy knows.
  using Result = host::InstanceLock::Result;
  const char* lockName = name ? name : "";
  const Result result = parts_->lock.Acquire(lockName);
  if (result == Result::kBlocked)
    host::DebugLog("the lock %s cannot be taken", host::InstanceLock::LockFilePath(lockName).c_str());
  // kUnavailable lets the game start too, so MarkEnding and Release can be called on a lock that
  // was not acquired.
  return result == Result::kAcquired || result == Result::kUnavailable;
}

bool CShellHost::InstanceLockWaited() { return parts_->lock.WaitedForEndingCopy(); }
void CShellHost::MarkInstanceEnding() { parts_->lock.MarkEnding(); }
void CShellHost::ReleaseInstanceLock() { parts_->lock.Release(); }
// A scripted run starts the random sequence from the same seed every time.
uint32_t CShellHost::TimeSeed() { return parts_->scripted ? 1u : uint32_t(std::time(nullptr)); }
host::Clock& CShellHost::GetClock() {
  return parts_->scripted ? parts_->scripted->GetClock() : host::SystemClock();
}
host::ScriptedInput* CShellHost::GetScriptedInput() { return parts_->scripted.get(); }
host::MessageSource& CShellHost::GetMessages() { return parts_->pump; }

std::unique_ptr<host::Window> CShellHost::CreateWindow(const host::WindowSettings& settings,
                                                       host::WindowProcedure procedure, std::string* error) {
  std::unique_ptr<host::Window> window = host::Window::Create(settings, std::move(procedure), error);
  // Dropped after the attempt, not before, so the video stays up without a gap; a failed window
  // gives it up too.
  parts_->DropVideo();  // the window holds the video from here on
  return window;
}

void CShellHost::SetSystemFileCounts(int32_t cgListTotal, int32_t cgListCount, int32_t scriptCount) {
  sysfile::SetCGListTotal(cgListTotal);
  // With 25 lists the shell passes 25 twice; with 20 it passes -1 here and only the total is set.
  if (cgListCount != -1) sysfile::SetCGListCount(cgListCount);
  if (scriptCount != -1) sysfile::SetScriptCount(scriptCount);
}

// Gives null instead of an exception when there is no memory for the object; the shell then goes
// on without a system file.
CSystemFile* CShellHost::CreateSystemFile() { return new (std::nothrow) CSystemFile(); }
void CShellHost::DeleteSystemFile(CSystemFile* file) { delete file; }
void CShellHost::RecomputeFlagDimensions(CSystemFile* file) { file->SetFlagDimensions(); }
int CShellHost::LoadSystemFile(CSystemFile* file, int showError) { return file->Load(showError); }
int CShellHost::SaveSystemFile(CSystemFile* file, int showError) { return file->Save(showError); }
int CShellHost::QueueSystemFileSave(CSystemFile* file, int showError) { return file->QueueSave(showError); }

void CShellHost::GetStoredWindowPosition(CSystemFile* file, int32_t* x, int32_t* y) {
  file->GetWindowPosition(x, y);
}

bool CShellHost::IsFullScreenSetting(CSystemFile* file) {
  return file->GetSystemInt(sysfile::SystemField::kFullScreen) != 0;
}
