#include "shell/shell_host.h"

#include <ctime>

#include "host/instance_lock.h"

struct CShellHost::Parts {
  host::InstanceLock lock;
  host::EventPump pump;
};

CShellHost::CShellHost() : parts_(std::make_unique<Parts>()) {}
CShellHost::~CShellHost() = default;

bool CShellHost::HasMmx() { return host::CpuHasMmx(); }
bool CShellHost::QueryDesktop(host::DesktopMode* out) { return host::QueryDesktop(out); }

bool CShellHost::TakeInstanceLock(const char* name) {
  return parts_->lock.Acquire(name ? name : "") != host::InstanceLock::Result::kAlreadyRunning;
}

void CShellHost::ReleaseInstanceLock() { parts_->lock.Release(); }
uint32_t CShellHost::TimeSeed() { return uint32_t(std::time(nullptr)); }
host::Clock& CShellHost::GetClock() { return host::SystemClock(); }
host::MessageSource& CShellHost::GetMessages() { return parts_->pump; }

std::unique_ptr<host::Window> CShellHost::CreateWindow(const host::WindowSettings& settings,
                                                       host::WindowProcedure procedure, std::string* error) {
  return host::Window::Create(settings, std::move(procedure), error);
}

// The system file is not part of the build yet: there is none to count for,
// load or save, and the window opens at its default place.
void CShellHost::SetSystemFileCounts(int32_t, int32_t, int32_t) {}
CSystemFile* CShellHost::CreateSystemFile() { return nullptr; }
void CShellHost::DeleteSystemFile(CSystemFile*) {}
void CShellHost::RecomputeFlagDimensions(CSystemFile*) {}
int CShellHost::LoadSystemFile(CSystemFile*, int) { return 0; }
int CShellHost::SaveSystemFile(CSystemFile*, int) { return 0; }

void CShellHost::GetStoredWindowPosition(CSystemFile*, int32_t* x, int32_t* y) {
  *x = 0;
  *y = 0;
}

bool CShellHost::IsFullScreenSetting(CSystemFile*) { return false; }
