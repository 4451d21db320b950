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

// The words the demo's pictures carry (its buttons, warnings and headings),
// in UTF-8: they never reach the game as text, only as the ink the
// generator draws, in the face of their language.
struct ScreenWords {
  // The title's buttons.
  const char* newGame;
  const char* load;
  const char* config;
  const char* extras;
  const char* quit;
  // The extras menu's buttons and the menu's heading.
  const char* cgGallery;
  const char* sceneGallery;
  const char* musicRoom;
  const char* toTitle;
  // The system menu's buttons besides load and configuration.
  const char* save;
  const char* hide;
  const char* skip;
  const char* history;
  const char* autoPlay;
  const char* back;
  const char* title;
  // The warnings: their questions (back to the title, overwrite a saved
  // game, jump to a scene of the flow chart) and answers; the codec warning's three
  // answers skip the movies, play them anyway, or quit.
  const char* yes;
  const char* no;
  const char* askTitle;
  const char* askOverwrite;
  const char* askJump;
  const char* noMovie;
  const char* skipMovies;
  const char* playMovies;
  // The configuration screen: its heading, its rows from the message speed
  // down, its three menus and their entries, and the voices' row.
  const char* rows[6];
  const char* screenMenu;
  const char* window;
  const char* fullScreen;
  const char* skipMenu;
  const char* skipRead;
  const char* skipAll;
  const char* autoMenu;
  const char* autoOff;
  const char* autoOn;
  const char* voices;
  const char* haru;
  const char* yuki;
};

const ScreenWords& WordsOf(Language language);

}  // namespace demo
