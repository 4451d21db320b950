#include "shell/shell.h"

#include "text/text_table.h"

int RunGame() {
  CTextTable settings;
  if (!settings.Load("init\\mainControl.xtx", 0)) return 1;
  return 0;
}
