#include "platform/WholeFileWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace {

bool g_refuseTemporaryFiles = false;

// Closes on every path out, so no early return leaks a descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // The result of close() is the last report of a failed write on some file systems.
    bool close() {
        if (m_fd < 0)
            return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a path finally names: links followed one by one, so a dangling link gives the name
// of the file to create. Empty for a loop of links.
QByteArray followLinks(QByteArray path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return {};
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return {};
}

bool writeAllAt(int fd, const QByteArray &bytes, off_t offset) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(left), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
        offset += n;
    }
    return true;
}

bool readAll(int fd, QByteArray &out) {
    out.clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, n);
        offset += n;
    }
}

// A new, empty file beside the target that nobody else can open meanwhile; -1 when the folder
// refuses it. `name` receives its path.
int createTemporaryBeside(const QByteArray &target, mode_t mode, QByteArray &name) {
    if (g_refuseTemporaryFiles) {
        errno = EACCES;
        return -1;
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray base = slash < 0 ? target : target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + '.' + base + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36).rightJustified(7, '0');
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

enum class Attempt { Done, Failed, NotPossible };

// The usual way: a complete new file renamed over the old one. NotPossible when the new file
// cannot be made, or cannot be made to match the existing file's owner and permissions.
Attempt replaceThroughTemporary(const QByteArray &target, const struct stat *existing,
                                const QByteArray &bytes, bool sync) {
    QByteArray name;
    // An existing file's copy stays private until it has the file's own permissions.
    Descriptor fd(createTemporaryBeside(target, existing ? 0600 : 0666, name));
    if (!fd.valid())
        return Attempt::NotPossible;
    const auto discard = [&](Attempt result) {
        fd.close();
        ::unlink(name.constData());
        return result;
    };
    if (existing) {
        struct stat made {};
        if (::fstat(fd.get(), &made) != 0)
            return discard(Attempt::NotPossible);
        // Owner first: changing it clears the set-user and set-group bits that the mode restores.
        if ((made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
            ::fchown(fd.get(), existing->st_uid, existing->st_gid) != 0)
            return discard(Attempt::NotPossible);
        if (::fchmod(fd.get(), existing->st_mode & 07777) != 0)
            return discard(Attempt::NotPossible);
    }
    if (!writeAllAt(fd.get(), bytes, 0) || (sync && ::fsync(fd.get()) != 0) || !fd.close())
        return discard(Attempt::Failed);
    if (::rename(name.constData(), target.constData()) != 0)
        return discard(Attempt::NotPossible);
    return Attempt::Done;
}

// Rewrites the file itself, keeping its previous bytes to put back if the write fails.
FileWriteResult rewriteInPlace(const QByteArray &target, bool existed, const QByteArray &bytes, bool sync) {
    const int flags = O_RDWR | O_CLOEXEC | (existed ? 0 : O_CREAT | O_EXCL);
    Descriptor fd(::open(target.constData(), flags, 0666));
    if (!fd.valid())
        return FileWriteResult::CannotCreate;
    struct stat st {};
    QByteArray previous;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !readAll(fd.get(), previous))
        return FileWriteResult::CannotCreate;

    if (writeAllAt(fd.get(), bytes, 0) && ::ftruncate(fd.get(), off_t(bytes.size())) == 0 &&
        (!sync || ::fsync(fd.get()) == 0) && fd.close())
        return FileWriteResult::Written;

    if (fd.valid()) {
        // The previous bytes fit where they were, so putting them back needs no new space.
        writeAllAt(fd.get(), previous, 0);
        ::ftruncate(fd.get(), off_t(previous.size()));
        ::fsync(fd.get());
    }
    if (!existed)
        ::unlink(target.constData());
    return FileWriteResult::WriteFailed;
}

}  // namespace

FileWriteResult writeWholeFile(const QString &path, const QByteArray &bytes, FileSync sync) {
    const bool synced = sync == FileSync::Synced;
    const QByteArray target = followLinks(QFile::encodeName(path));
    if (target.isEmpty())
        return FileWriteResult::CannotCreate;
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return FileWriteResult::CannotCreate;
    if (exists && !S_ISREG(st.st_mode))
        return FileWriteResult::CannotCreate;

    // A file with other hard links is rewritten in place: a rename would part it from them.
    if (!exists || st.st_nlink <= 1) {
        switch (replaceThroughTemporary(target, exists ? &st : nullptr, bytes, synced)) {
            case Attempt::Done:
                return FileWriteResult::Written;
            case Attempt::Failed:
                return FileWriteResult::WriteFailed;
            case Attempt::NotPossible:
                break;
        }
    }
    return rewriteInPlace(target, exists, bytes, synced);
}

QString fileWriteProblem(FileWriteResult result, const QString &path) {
    switch (result) {
        case FileWriteResult::Written:
            break;
        case FileWriteResult::CannotCreate:
            return QStringLiteral("Cannot create file %1").arg(path);
        case FileWriteResult::WriteFailed:
            return QStringLiteral("Cannot write file %1").arg(path);
    }
    return {};
}

void refuseTemporaryFilesForTesting(bool refuse) {
    g_refuseTemporaryFiles = refuse;
}
