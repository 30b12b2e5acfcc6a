// Extras of the web page's backend.
#pragma once

#include <string>

// Shows `testo` on the page, above the screen.
void AvvisoSullaPagina(const std::string &testo);
