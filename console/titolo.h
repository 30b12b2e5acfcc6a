// The two screen operations the stages share.
#pragma once

#include <string>

// Opens a stage view: blanks the frame's body from the title's row under
// the header to the status row, writes the title and, on the status row,
// how far ITALIA has come.
void Titolo(std::string titolo);

// Shows a refusal on the status row with two tones and a pause, then blanks
// the row.
void Errore(std::string messaggio);
