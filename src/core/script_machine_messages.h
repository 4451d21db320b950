// The script machine's own error texts (Shift-JIS bytes), shared by running
// and searching.
#pragma once

namespace scriptmsg {

// "これ以上のスクリプトはありません"
inline constexpr char kNoMoreScript[] =
    "\x82\xB1\x82\xEA\x88\xC8\x8F\xE3\x82\xCC\x83\x58\x83\x4E\x83\x8A\x83\x76\x83\x67\x82\xCD\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1";
// "return without subエラー"
inline constexpr char kReturnWithoutSub[] = "return without sub\x83\x47\x83\x89\x81\x5B";
// "サブルーチンコールが255段を超えました"
inline constexpr char kCallTooDeep[] =
    "\x83\x54\x83\x75\x83\x8B\x81\x5B\x83\x60\x83\x93\x83\x52\x81\x5B\x83\x8B\x82\xAA"
    "255\x92\x69\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD";
// "case以外発見"
inline constexpr char kNotCase[] = "case\x88\xC8\x8A\x4F\x94\xAD\x8C\xA9";
// "case発見できずA"
inline constexpr char kCaseNotFoundA[] = "case\x94\xAD\x8C\xA9\x82\xC5\x82\xAB\x82\xB8" "A";
// "case発見できずB"
inline constexpr char kCaseNotFoundB[] = "case\x94\xAD\x8C\xA9\x82\xC5\x82\xAB\x82\xB8" "B";

}  // namespace scriptmsg
