// What differs between the two programs: the text encoding of the build.
// The engine is built once; each program links one encoding unit
// (src/encoding/sjis.cpp or src/encoding/gb.cpp) that defines these.
#pragma once

#include <cstdint>

namespace enc {

// True when b starts a two-byte character in the build's encoding.
bool IsLeadByte(uint8_t b);
// The built-in gothic and mincho face names, in the build's encoding.
const char* GothicFaceName();
const char* MinchoFaceName();
// The font character set the build asks for (128 Shift-JIS, 134 GB2312).
int FontCharset();
// The iconv name of the build's encoding ("CP932" or "CP936").
const char* IconvName();
// Installed font families used when the named faces are not installed,
// gothic first, then mincho.
const char* FallbackGothicFamily();
const char* FallbackMinchoFamily();
// The two-byte character that the one-byte character b is shown as, given
// its form in the shared Shift-JIS table (0: none). The GB2312 build gives
// the GB2312 full-width forms of the ASCII characters instead.
uint16_t WidenOneByte(uint8_t b, uint16_t shiftJisForm);
// A short name of the build for titles and logs ("sjis" or "gb").
const char* BuildName();

// The message history's own texts, in the build's encoding: the history
// screen's defaults and the lines that the choice screen writes into the
// history. A '#' markup code keeps its Shift-JIS pair in both builds, as the
// text writer reads it.
struct HistoryTexts {
  const char* title;            // "#橙回想・・・・"
  const char* bar;              // a row of 23 "―", the store's second line
  const char* firstLine;        // "#赤#猫#白　過去、それは単なる通過点の集まり・・・　#赤#猫"
  const char* upArrow;          // "#水▲"
  const char* downArrow;        // "#水▼"
  const char* voiceMark;        // "♪"
  const char* choiceHeader;     // "#足選択肢", the line before a choice's texts
  const char* choiceGap;        // "　", the line before the header
  const char* choiceSeparator;  // twelve "　" and a "・", the lines after the answer
  const char* timeOver;         // "制限時間オーバー", the answer when the time ran out
};
const HistoryTexts& GetHistoryTexts();

// The engine's own texts that a player reads (the window title, message
// boxes, the script machine's errors, a few screen and debugging texts), in
// the build's encoding: the Shift-JIS build has them as written, the GB2312
// build the same words in GB2312, with the simplified form of each kanji
// that GB2312 lacks, "—" for "ー" and "·" for "・". Names that meet game data (variables,
// the stored default names) are the same bytes in both builds and are not
// here.
struct BuiltInTexts {
  // The shell
  const char* defaultTitle;  // "qvx標準プログラム"
  const char* mmxMessage;  // "MMX機能が無いと判断されました\nこのマシンではプレイできないと思われます\nゲームを中止することをお勧めします"
  const char* warningCaption;  // "警告"
  const char* colourDepthMessage;  // "%dbitカラー以上に設定してください"
  const char* screenSizeMessage;  // "画面サイズを%dx%d以上に設定してください"
  const char* secondCopyMessage;  // "二重起動はできません"
  const char* timerLine;  // "\n\ntimer精度=%d\n\n"
  const char* windowNotOpened;  // "ゲームのウィンドウを開けませんでした"
  const char* gameNotCreated;  // "ゲームを作れませんでした。終了します"
  const char* displayNotOpened;  // "画面を開けませんでした。ゲームを始められません"
  // Files of the game and the saves
  const char* systemFileNotFound;  // "システムファイル:sav\sysfile.savが見つかりません"
  const char* systemFileNotSaved;  // "システムファイル:sav\sysfile.savがsaveできませんでした"
  const char* systemFileDamaged;  // "システムファイル:sav\sysfile.savが壊れています"
  const char* systemFileUnreadable;  // "システムファイル:sav\sysfile.savが読めません"
  const char* sceneTableMissing;  // "spt\scene.datがみつからにゃいよ"
  const char* sceneTableDamaged;  // "spt\scene.datが壊れています"
  const char* cannotSave;  // "がsaveできませんでした"
  const char* cannotLoad;  // "がloadできませんでした"
  const char* chartNeedsExtension;  // "セーブデータにフローチャートを残せません。init\game.xtxのextSaveDataNumberを1に、extSaveDataSize1を11280にしてください"
  // What is said of one file or folder, written after its name
  const char* fileNotFound;  // "が見つかりません"
  const char* folderNotFound;  // "フォルダが見つかりません"
  const char* fileUnreadable;  // "が読めません"
  const char* fileDamaged;  // "が壊れています"
  const char* fileTooLarge;  // "が大きすぎます"
  const char* saveFileUnusable;  // "は壊れているか、ほかのゲームのものです"
  const char* progressFileSetAside;  // "が読めないか壊れています。別の名前で残し、記録は空から始めます"
  const char* progressFileKept;  // "が読めないか壊れています。上書きせずに残します"
  const char* soundOutOfMemory;  // "メモリー不足\nCWaveBuffer::CreateBuffer"
  const char* tableTokenTooLong;  // "変数の長さに問題がありますにゃ"
  const char* tableOutOfMemory;   // "メモリー不足にゃ"
  const char* pictureOutOfMemory;  // "LOADDWQ メモリ確保できません File:"
  const char* systemPictureNameTooLong;  // "システムグラフィックのファイル名が長すぎます:"
  // The script machine
  const char* noMoreScript;  // "これ以上のスクリプトはありません"
  const char* returnWithoutSub;  // "return without subエラー"
  const char* subroutinesTooDeep;  // "サブルーチンコールが255段を超えました"
  const char* notCase;  // "case以外発見"
  const char* caseNotFoundA;  // "case発見できずA"
  const char* caseNotFoundB;  // "case発見できずB"
  const char* scriptCallTooDeep;  // "これ以上、下のスクリプトはよべません"
  const char* sceneNotFound;  // "シーン番号が変か、もしくは、コンパイルしたscrivoが古いみたいですにゃ"
  // The expression evaluator
  const char* unaryMissing;  // "単項演算エラー(パラメータ不足)"
  const char* assignMissing;  // "代入演算エラー(パラメータ不足)"
  const char* assignNotVariable;  // "代入演算エラー(変数以外に代入しています)"
  const char* badOperator1;  // "不当な演算子エラー1"
  const char* badOperator2;  // "不当な演算子エラー2"
  const char* badOperator3;  // "不当な演算子エラー3"
  const char* badOperator4;  // "不当な演算子エラー4"
  const char* badOperator5;  // "不当な演算子エラー5"
  const char* operandMissing4;  // "演算エラー(パラメータ不足)4"
  const char* operandMissing5;  // "演算エラー(パラメータ不足)5"
  const char* operandMissing6;  // "演算エラー(パラメータ不足)6"
  const char* unknownOperator;  // "存在しにゃいかつかえない演算子です"
  const char* notUsable;  // "計算式につかえないものがあります"
  const char* tooComplex;  // "計算式が複雑すぎますにゃ"
  const char* stackBroken;  // "ポーランド演算スタックがへんです"
  const char* neitherVariableNorNumber;  // "変数でも数値でもにゃいのに・・・"
  // Screens and debugging aids
  const char* unknownTitle;  // "？？？"
  const char* systemSoundLine;  // "システムサウンド:%d"
  const char* monitorMark;  // "●"
  const char* monitorLine;  // "%s:【%d】"
  const char* titleOpen;  // "【"
  const char* titleClose;  // "】"
  const char* chartSaved;  // "ＳＡＶＥ：%d"
  const char* chartSlot;  // "スロット%d（%d，%d）"
};
const BuiltInTexts& GetBuiltInTexts();

}  // namespace enc
