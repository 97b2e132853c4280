#pragma once
// The file dialogs of the two Keytable commands, and the warning of a file that cannot be opened,
// which the open command and the command line's file show alike. The filter is the same in every
// language; the dialogs' own texts are the system's.

#include <QString>

class QWidget;

// Asks for an existing file to open, starting at "*.qel". Empty when the user cancels.
QString GetKeytableOpenPath();

// Asks for a file to save to; an existing one is replaced without a question. Empty when the
// user cancels.
QString GetKeytableSavePath();

// Says, as a warning owned by owner in language code, that the file at path cannot be opened,
// and why (error: an errno of the open, as OpenForReading of disk/disk_open.h sets it).
void ShowCannotOpen(QWidget* owner, const QString& code, const QString& path, int error);
