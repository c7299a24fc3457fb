// The floor for start-up: the least a full-screen ncursesw program does before
// its first screen is on the terminal, set up the way poolsheets sets up its own.
#include <curses.h>
#include <unistd.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  set_escdelay(25);
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (has_colors()) start_color();
  mvaddstr(0, 0, "HELLO WORLD");
  refresh();
  // Waits for the benchmark to end it.
  getch();
  endwin();
  return 0;
}
