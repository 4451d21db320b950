// The build stamp of the small shared pieces (frame skip, load meter,
// thumbnail), printed with the other libraries' stamps in the version lines.
#pragma once

const char* GetUtilLibDate();  // "Sep 28 2006"
const char* GetUtilLibTime();  // "19:52:34"
