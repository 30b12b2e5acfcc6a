// Extras of the POSIX terminal backend, for its tests.
#pragma once

// Sends the backend's output to `descrittore`, with UTF-8 glyphs or ASCII
// stand-ins, and forgets what it knew of the terminal's cursor and colours.
void TerminaleSu(int descrittore, bool utf8);
