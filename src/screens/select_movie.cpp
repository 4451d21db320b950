/*
 * Each constructor sets its screen's mode number, then loads the matching settings section with a
 * size of 16.
 */
#include "screens/select_movie.h"

#include "core/mode_table.h"

CSelectMovie::CSelectMovie(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kSelectMovie;
  LoadSettings("SelectMovie", 16);
}

CSelectMovieChara::CSelectMovieChara(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kSelectMovieChara;
  LoadSettings("SelectMovieChara", 16);
}
