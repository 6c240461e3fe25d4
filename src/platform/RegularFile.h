#pragma once
// Opening a file the program is to read whole (document, catalogue, settings, help) only when
// it is a regular file. A FIFO or a device named like one would block the open or the read
// forever (or never end), so it is refused like a file that cannot be opened.

#include <QFile>

// Opens path read-only into file. False, with file closed, when the path cannot be opened or
// is not a regular file. Never blocks on a FIFO.
bool openRegularFile(QFile &file, const QString &path);

// The size of the regular file at path, or -1 when it is missing or not a regular file.
qint64 regularFileSize(const QString &path);
