#pragma once
// The file dialogs of the two Keytable commands. The filter is the same in every language; the
// dialogs' own texts are the system's.

#include <QString>

// Asks for an existing file to open, starting at "*.qel". Empty when the user cancels.
QString GetKeytableOpenPath();

// Asks for a file to save to; an existing one is replaced without a question. Empty when the
// user cancels.
QString GetKeytableSavePath();
