// The engine core's build stamp, printed with the other libraries' stamps in
// the version lines.
#pragma once

const char* GetCoreLibBuildDate();  // "Sep 28 2006"
const char* GetCoreLibBuildTime();  // "19:49:13"
