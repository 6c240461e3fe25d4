#pragma once
// Files a test writes for the code under test to read.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Writes bytes to path and returns the path; a test that cannot write its own input stops.
inline QString writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
