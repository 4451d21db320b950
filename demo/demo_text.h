// The demo's words in the encodings of the two programs: the Japanese text
// (Shift-JIS) that game-sjis plays and the Chinese text (GB2312) that game-gb
// plays. Both tell the same story line for line, so that one play goes
// through either.
#pragma once

namespace demo {

enum class Language { kJapanese, kChinese };

struct DemoText {
  // The language these words are in.
  Language language;
  // The game's name, in the window's title bar and the start-up boxes.
  const char* title;
  // The speakers.
  const char* haru;
  const char* yuki;
  // The story's lines in their order, the answers of its choices among them.
  const char* morning;
  const char* haruGreeting;
  const char* yukiGreeting;
  const char* walk;
  const char* evening;
  const char* pretty;
  const char* countThem;
  const char* tooEarly;
  const char* counting;
  const char* fiveStars;
  const char* noStars;
  const char* tomorrow;
  const char* promise;
  const char* rainMaybe;
  const char* umbrella;
  const char* stillComing;
  const char* play;
  const char* cards;
  const char* notNow;
  const char* puzzle;
  const char* cleared;
  const char* nextTime;
  const char* homeward;
  const char* theEnd;
  // The flow chart's scenes and the hint for one not seen yet.
  const char* park;
  const char* river;
  const char* night;
  const char* hint;
  // The same three scenes in UTF-8, for the words that the generator draws
  // on their node buttons.
  const char* sceneWords[3];
  // The scene gallery's two lines about each scene.
  const char* morningScene;
  const char* morningWord;
  const char* riverScene;
  const char* riverWord;
  // The music room's pieces and the name of one not heard yet.
  const char* morningPiece;
  const char* eveningPiece;
  const char* unheard;
};

const DemoText& TextOf(Language language);

}  // namespace demo
