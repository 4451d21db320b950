// What the program asks of the machine at start and while running: the
// desktop's colour depth and size (and whether there is a display at all), the processor's MMX feature bit, the
// priority of helper threads and the local time with milliseconds and weekday.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct DesktopMode {
  int bitsPerPixel = 0;  // storage bits of a pixel: 32 for an 8-8-8 desktop, 16 for 5-6-5 and 5-5-5
  int width = 0, height = 0;
  // No display behind it (SDL's dummy and offscreen drivers): its size is
  // made up, and a window of any size fits.
  bool headless = false;
};
// False (with the reason) when there is no display to ask.
bool QueryDesktop(DesktopMode* out, std::string* error = nullptr);

// True when the processor reports MMX (identification leaf 1, bit 23). Where
// the instruction set has no such bit the feature counts as present.
bool CpuHasMmx();

// The calling thread runs from now on only while no other thread wants the
// processor: on a machine of one processor it fills the time between two
// frames and is put aside the moment a frame is due.
void RunThreadAtIdlePriority();

// The local time as the game stores it.
struct LocalTime {
  uint16_t year, month, dayOfWeek, day;  // month 1-12, dayOfWeek 0 = Sunday
  uint16_t hour, minute, second, milliseconds;
};
LocalTime GetLocalTime();
// Where GetLocalTime reads the time from (null: the system's clock); tests
// stand a fixed time here.
using LocalTimeSource = LocalTime (*)();
void SetLocalTimeSource(LocalTimeSource source);

}  // namespace host
