// The caption of the system file's message boxes; their texts are the
// build's own (enc::GetBuiltInTexts).
#pragma once

namespace sysfile {

inline constexpr char kErrorCaption[] = "Error";

}  // namespace sysfile
