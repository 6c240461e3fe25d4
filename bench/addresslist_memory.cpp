// Peak memory and time of reading generated worst-case address lists, each in a process of its
// own, at sizes up to the 64 MiB the readers accept. Prints one line per list and size: what
// reading added to the process's peak resident memory, that as a multiple of the file, the
// goal (4 times the file plus 64 MiB) and the outcome (rows, or the message of a refusal).
// Usage: addresslist_memory [MiB ...]   (default: 16 64)
#include "merge/AddressList.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <functional>

namespace {

// A file of `bytes` (at most): the head, then the unit repeated, then the tail.
struct Case {
    const char *name;
    QByteArray head;
    QByteArray unit;
    QByteArray tail;
};

QByteArray thousandColumns(char value) {
    QByteArray line;
    for (int c = 0; c < 1000; ++c) {
        if (c)
            line += ',';
        line += value == 0 ? QByteArray("Column ") + QByteArray::number(c) : QByteArray(1, value);
    }
    return line + '\n';
}

QList<Case> cases() {
    return {
        {"vCard address of ';' only", "BEGIN:VCARD\nFN:a\nADR:", ";", "\nEND:VCARD\n"},
        {"CSV of one-letter rows", "Name\n", "a\n", ""},
        {"tiny vCards", "", "BEGIN:VCARD\nFN:a\nEND:VCARD\n", ""},
        {"CSV of 1,000 columns", thousandColumns(0), thousandColumns('a'), ""},
        {"CSV of 1,000 columns, one value a row", thousandColumns(0), QByteArray(999, ',') + "a\n", ""},
        {"CSV of empty values, 1,000 columns", thousandColumns(0),
         QByteArray(500, ',') + "a" + QByteArray(499, ',') + "\n", ""},
        {"vCard quoted-printable soft breaks",
         "BEGIN:VCARD\nVERSION:2.1\nFN:a\nNOTE;ENCODING=QUOTED-PRINTABLE:x=\n", "x=\n", "x\nEND:VCARD\n"},
        {"vCards of organizations in parts", "",
         "BEGIN:VCARD\nFN:a\nORG:" + QByteArray("b;").repeated(20000) + "b\nEND:VCARD\n", ""},
    };
}

void writeCase(const Case &c, qint64 bytes, const QString &path) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(c.head.constData(), c.head.size());
    qint64 written = c.head.size() + c.tail.size();
    while (written + c.unit.size() <= bytes) {
        out.write(c.unit.constData(), c.unit.size());
        written += c.unit.size();
    }
    out.write(c.tail.constData(), c.tail.size());
}

// VmHWM or VmRSS of this process, in bytes.
qint64 statusBytes(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void measure(const Case &c, qint64 bytes, const QString &path) {
    writeCase(c, bytes, path);
    const qint64 size = QFile(path).size();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        {
            // The peak is counted from here: "5" resets it to the present resident size.
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";
        }
        const qint64 before = statusBytes("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        QString outcome;
        try {
            const AddressList list = readAddressListFile(path);
            outcome = QStringLiteral("%1 rows").arg(list.rows.size());
        } catch (const AddressListError &error) {
            outcome = error.message().left(70);
        }
        const qint64 peak = statusBytes("VmHWM:") - before;
        const double mib = 1024.0 * 1024.0;
        const double goal = 4.0 * double(size) + 64 * mib;
        std::printf("%-40s %6.1f MiB  peak %7.1f MiB  %4.1fx  goal %6.0f MiB %s  %6.2f s  %s\n", c.name,
                    double(size) / mib, double(peak) / mib, double(peak) / double(size), goal / mib,
                    double(peak) <= goal ? "ok  " : "OVER", double(timer.elapsed()) / 1000.0,
                    qPrintable(outcome));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QFile::remove(path);
}

}  // namespace

int main(int argc, char **argv) {
    QList<qint64> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toLongLong() * 1024 * 1024);
    if (sizes.isEmpty())
        sizes = {16 << 20, address_limits::kMaxFileBytes};
    QTemporaryDir dir;
    for (const Case &c : cases())
        for (const qint64 bytes : sizes)
            measure(c, bytes, dir.filePath(QStringLiteral("list")));
    return 0;
}
