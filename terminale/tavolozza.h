// The VGA palette: the sixteen colours as the Windows console shows them,
// red, green and blue by ANSI number (red 1, green 2, blue 4, bright 8).
// A direct-colour terminal is sent these; the web page's screen and the
// README's picture are drawn in them, read from this table as they are
// built (pagina/tavolozza.mjs).
#pragma once

constexpr int tavolozzaVga[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                                  0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
