// What each of the engine's own texts reads as, in Unicode: as written for
// the Shift-JIS build, and as the GB2312 build gives the same words (the
// simplified form of each kanji GB2312 lacks, "—" for "ー", "·" for "・", as
// the build's decoder reads them).
#pragma once

#include "base/encoding.h"

namespace testsupport {

// One row is a plain aggregate of a member pointer and two literals, so the whole table can be a
// compile-time constant. A check walks the rows, picks the same member out of whichever text set
// is under test, decodes that text to Unicode and compares it with the column for that set's
// encoding. The row itself holds no encoded bytes, so comparing an undecoded engine text with it
// would fail on everything outside ASCII.
struct BuiltInTextCase {
  // This names a field of BuiltInTexts, not a string: it needs an object to be read, as in
  // (texts.*row.text). One row therefore serves both the Shift-JIS and the GB2312 set. Removing or
  // renaming a field stops the table compiling, but adding one goes unnoticed here, so a new text
  // needs its own row by hand.
  const char* enc::BuiltInTexts::*text;
  // The expected reading is the complete string. Escapes count as the characters they stand for:
  // "\\" is one backslash in a path and "\n" is a line break. Format markers such as the two %d of
  // "%dx%d" are part of the text and stand unexpanded.
  const char* japanese;
  // The same words after the GB2312 substitutions, character for character. 警告 is equal in both
  // columns because GB2312 has both kanji, while 標準 becomes 标准. Kana stay as they are, but the
  // long-vowel mark does not: ゲーム becomes ゲ—ム, and ・・・ becomes ···. Format markers must keep their
  // number and order, since the same arguments fill either version.
  const char* gb;
};

// The array takes its size from its rows, so adding one needs no count changed, and each row
// carries its own field, so their order has no meaning. Several entries are fragments rather than
// sentences: those starting with が or は follow a name, and those ending in a colon come before
// one. Their first particle or last colon must stay, as must the blank lines around timerLine.
// Being inline, the table is one object however many sources include it.
inline constexpr BuiltInTextCase kBuiltInTextCases[] = {
    {&enc::BuiltInTexts::defaultTitle, "qvx標準プログラム", "qvx标准プログラム"},
    {&enc::BuiltInTexts::mmxMessage,
     "MMX機能が無いと判断されました\nこのマシンではプレイできないと思われます\nゲームを中止することをお勧めします",
     "MMX机能が无いと判断されました\nこのマシンではプレイできないと思われます\nゲ—ムを中止することをお劝めします"},
    {&enc::BuiltInTexts::warningCaption, "警告", "警告"},
    {&enc::BuiltInTexts::colourDepthMessage, "%dbitカラー以上に設定してください", "%dbitカラ—以上に设定してください"},
    {&enc::BuiltInTexts::screenSizeMessage, "画面サイズを%dx%d以上に設定してください", "画面サイズを%dx%d以上に设定してください"},
    {&enc::BuiltInTexts::secondCopyMessage, "二重起動はできません", "二重起动はできません"},
    {&enc::BuiltInTexts::timerLine, "\n\ntimer精度=%d\n\n", "\n\ntimer精度=%d\n\n"},
    {&enc::BuiltInTexts::windowNotOpened, "ゲームのウィンドウを開けませんでした", "ゲ—ムのウィンドウを开けませんでした"},
    {&enc::BuiltInTexts::gameNotCreated, "ゲームを作れませんでした。終了します", "ゲ—ムを作れませんでした。终了します"},
    {&enc::BuiltInTexts::displayNotOpened, "画面を開けませんでした。ゲームを始められません", "画面を开けませんでした。ゲ—ムを始められません"},
    {&enc::BuiltInTexts::systemFileNotFound, "システムファイル:sav\\sysfile.savが見つかりません", "システムファイル:sav\\sysfile.savが见つかりません"},
    {&enc::BuiltInTexts::systemFileNotSaved,
     "システムファイル:sav\\sysfile.savがsaveできませんでした",
     "システムファイル:sav\\sysfile.savがsaveできませんでした"},
    {&enc::BuiltInTexts::systemFileDamaged, "システムファイル:sav\\sysfile.savが壊れています", "システムファイル:sav\\sysfile.savが坏れています"},
    {&enc::BuiltInTexts::systemFileUnreadable, "システムファイル:sav\\sysfile.savが読めません", "システムファイル:sav\\sysfile.savが读めません"},
    {&enc::BuiltInTexts::sceneTableMissing, "spt\\scene.datがみつからにゃいよ", "spt\\scene.datがみつからにゃいよ"},
    {&enc::BuiltInTexts::sceneTableDamaged, "spt\\scene.datが壊れています", "spt\\scene.datが坏れています"},
    {&enc::BuiltInTexts::cannotSave, "がsaveできませんでした", "がsaveできませんでした"},
    {&enc::BuiltInTexts::cannotLoad, "がloadできませんでした", "がloadできませんでした"},
    {&enc::BuiltInTexts::fileNotFound, "が見つかりません", "が见つかりません"},
    {&enc::BuiltInTexts::folderNotFound, "フォルダが見つかりません", "フォルダが见つかりません"},
    {&enc::BuiltInTexts::fileUnreadable, "が読めません", "が读めません"},
    {&enc::BuiltInTexts::fileDamaged, "が壊れています", "が坏れています"},
    {&enc::BuiltInTexts::fileTooLarge, "が大きすぎます", "が大きすぎます"},
    {&enc::BuiltInTexts::saveFileUnusable, "は壊れているか、ほかのゲームのものです", "は坏れているか、ほかのゲ—ムのものです"},
    {&enc::BuiltInTexts::progressFileSetAside,
     "が読めないか壊れています。別の名前で残し、記録は空から始めます",
     "が读めないか坏れています。别の名前で残し、记录は空から始めます"},
    {&enc::BuiltInTexts::progressFileKept, "が読めないか壊れています。上書きせずに残します", "が读めないか坏れています。上书きせずに残します"},
    {&enc::BuiltInTexts::chartNeedsExtension,
     "セーブデータにフローチャートを残せません。init\\game.xtxのextSaveDataNumberを1に、extSaveDataSize1を11280にしてください",
     "セ—ブデ—タにフロ—チャ—トを残せません。init\\game.xtxのextSaveDataNumberを1に、extSaveDataSize1を11280にしてください"},
    {&enc::BuiltInTexts::soundOutOfMemory, "メモリー不足\nCWaveBuffer::CreateBuffer", "メモリ—不足\nCWaveBuffer::CreateBuffer"},
    {&enc::BuiltInTexts::tableTokenTooLong, "変数の長さに問題がありますにゃ", "变数の长さに问题がありますにゃ"},
    {&enc::BuiltInTexts::tableOutOfMemory, "メモリー不足にゃ", "メモリ—不足にゃ"},
    {&enc::BuiltInTexts::pictureOutOfMemory, "LOADDWQ メモリ確保できません File:", "LOADDWQ メモリ确保できません File:"},
    {&enc::BuiltInTexts::systemPictureNameTooLong, "システムグラフィックのファイル名が長すぎます:", "システムグラフィックのファイル名が长すぎます:"},
    {&enc::BuiltInTexts::noMoreScript, "これ以上のスクリプトはありません", "これ以上のスクリプトはありません"},
    {&enc::BuiltInTexts::returnWithoutSub, "return without subエラー", "return without subエラ—"},
    {&enc::BuiltInTexts::subroutinesTooDeep, "サブルーチンコールが255段を超えました", "サブル—チンコ—ルが255段を超えました"},
    {&enc::BuiltInTexts::notCase, "case以外発見", "case以外发见"},
    {&enc::BuiltInTexts::caseNotFoundA, "case発見できずA", "case发见できずA"},
    {&enc::BuiltInTexts::caseNotFoundB, "case発見できずB", "case发见できずB"},
    {&enc::BuiltInTexts::scriptCallTooDeep, "これ以上、下のスクリプトはよべません", "これ以上、下のスクリプトはよべません"},
    {&enc::BuiltInTexts::sceneNotFound,
     "シーン番号が変か、もしくは、コンパイルしたscrivoが古いみたいですにゃ",
     "シ—ン番号が变か、もしくは、コンパイルしたscrivoが古いみたいですにゃ"},
    {&enc::BuiltInTexts::unaryMissing, "単項演算エラー(パラメータ不足)", "单项演算エラ—(パラメ—タ不足)"},
    {&enc::BuiltInTexts::assignMissing, "代入演算エラー(パラメータ不足)", "代入演算エラ—(パラメ—タ不足)"},
    {&enc::BuiltInTexts::assignNotVariable, "代入演算エラー(変数以外に代入しています)", "代入演算エラ—(变数以外に代入しています)"},
    {&enc::BuiltInTexts::badOperator1, "不当な演算子エラー1", "不当な演算子エラ—1"},
    {&enc::BuiltInTexts::badOperator2, "不当な演算子エラー2", "不当な演算子エラ—2"},
    {&enc::BuiltInTexts::badOperator3, "不当な演算子エラー3", "不当な演算子エラ—3"},
    {&enc::BuiltInTexts::badOperator4, "不当な演算子エラー4", "不当な演算子エラ—4"},
    {&enc::BuiltInTexts::badOperator5, "不当な演算子エラー5", "不当な演算子エラ—5"},
    {&enc::BuiltInTexts::operandMissing4, "演算エラー(パラメータ不足)4", "演算エラ—(パラメ—タ不足)4"},
    {&enc::BuiltInTexts::operandMissing5, "演算エラー(パラメータ不足)5", "演算エラ—(パラメ—タ不足)5"},
    {&enc::BuiltInTexts::operandMissing6, "演算エラー(パラメータ不足)6", "演算エラ—(パラメ—タ不足)6"},
    {&enc::BuiltInTexts::unknownOperator, "存在しにゃいかつかえない演算子です", "存在しにゃいかつかえない演算子です"},
    {&enc::BuiltInTexts::notUsable, "計算式につかえないものがあります", "计算式につかえないものがあります"},
    {&enc::BuiltInTexts::tooComplex, "計算式が複雑すぎますにゃ", "计算式が复杂すぎますにゃ"},
    {&enc::BuiltInTexts::stackBroken, "ポーランド演算スタックがへんです", "ポ—ランド演算スタックがへんです"},
    {&enc::BuiltInTexts::neitherVariableNorNumber, "変数でも数値でもにゃいのに・・・", "变数でも数值でもにゃいのに···"},
    {&enc::BuiltInTexts::unknownTitle, "？？？", "？？？"},
    {&enc::BuiltInTexts::systemSoundLine, "システムサウンド:%d", "システムサウンド:%d"},
    {&enc::BuiltInTexts::monitorMark, "●", "●"},
    {&enc::BuiltInTexts::monitorLine, "%s:【%d】", "%s:【%d】"},
    {&enc::BuiltInTexts::titleOpen, "【", "【"},
    {&enc::BuiltInTexts::titleClose, "】", "】"},
    {&enc::BuiltInTexts::chartSaved, "ＳＡＶＥ：%d", "ＳＡＶＥ：%d"},
    {&enc::BuiltInTexts::chartSlot, "スロット%d（%d，%d）", "スロット%d（%d，%d）"},
};

}  // namespace testsupport
