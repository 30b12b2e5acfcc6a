// The two screen operations the stages share.
#pragma once

#include <string>

// Opens a stage view: blanks rows 7 to 21, writes the title on row 7 and
// how far ITALIA has come on the status row 21.
void Titolo(std::string titolo);

// Shows a refusal on the status row with two tones and a pause, then blanks
// the row.
void Errore(std::string messaggio);
