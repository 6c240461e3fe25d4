/*
 * Finds and reads every other program's label file in the given places and merges the results into
 * one list. defaultPlaces() builds the lists of files and folders, and each list can be replaced
 * by an environment variable. readAll() expands folders into files and reads each file through
 * readBounded(), on up to two threads, into that file's own slot. It then concatenates the stocks
 * on one thread in job order. gLabels equivalents are resolved last, as aliases on the gLabels
 * stock they name.
 */
#include "stocks/PeerStocks.h"

#include "stocks/GLabelsTemplates.h"
#include "stocks/LibreOfficeLabels.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <thread>

namespace PeerStocks {
namespace {

QStringList fromEnvironment(const char *name, const QStringList &fallback) {
    // If the variable is unset, the defaults are used. If it is set but empty, the split yields no
    // parts, so nothing is looked for.
    if (!qEnvironmentVariableIsSet(name))
        return fallback;
    return qEnvironmentVariable(name).split(u':', Qt::SkipEmptyParts);
}

// A file's bytes when it is a regular file of a sensible size; logs why not.
std::optional<QByteArray> readBounded(const QString &path) {
    const qint64 size = regularFileSize(path);
    // A negative size means there is no regular file at the path. This is not logged, since most
    // places hold nothing.
    if (size < 0)
        return std::nullopt;  // not there: the usual case for most places
    if (size > kMaxFileBytes) {
        qCInfo(lcReaders) << path << "not read:" << size << "bytes, more than" << kMaxFileBytes;
        return std::nullopt;
    }
    QFile file;
    if (!openRegularFile(file, path)) {
        qCInfo(lcReaders) << path << "cannot be opened";
        return std::nullopt;
    }
    // Reads at most kMaxFileBytes, even if the file grew after its size was taken.
    return file.read(kMaxFileBytes);
}

void logResult(const QString &path, const ReadResult &result) {
    qCInfo(lcReaders).noquote() << path << ':' << result.stocks.size() << "stocks," << result.skipped
                                << "left out (rolls, several layouts, other shapes, bad values)"
                                << (result.error.isEmpty() ? QString()
                                                           : QStringLiteral("; stopped: ") + result.error);
}

}  // namespace

Places defaultPlaces() {
    Places places;
    QStringList libreOffice;
    for (const QString &prefix :
         {QStringLiteral("/usr/lib/libreoffice"), QStringLiteral("/usr/local/lib/libreoffice"),
          QStringLiteral("/usr/lib64/libreoffice")})
        libreOffice.append(prefix + QStringLiteral("/share/labels/labels.xml"));
    // Every /opt/libreoffice* folder is tried, in name order, after the fixed prefixes.
    const QStringList opt =
        QDir(QStringLiteral("/opt")).entryList({QStringLiteral("libreoffice*")}, QDir::Dirs, QDir::Name);
    for (const QString &folder : opt)
        libreOffice.append(QStringLiteral("/opt/") + folder + QStringLiteral("/share/labels/labels.xml"));
    places.libreOfficeFiles = fromEnvironment("QM_LIBREOFFICE_LABELS", libreOffice);

    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    places.libreOfficeUserFiles =
        fromEnvironment("QM_LIBREOFFICE_USER_LABELS",
                        {config + QStringLiteral("/libreoffice/4/user/registrymodifications.xcu")});

    QStringList gLabels;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        for (const char *name : {"libglabels-3.0", "glabels-3.0", "glabels"})
            gLabels.append(data + u'/' + QLatin1String(name) + QStringLiteral("/templates"));
    gLabels.append(config + QStringLiteral("/libglabels/templates"));
    gLabels.append(QDir::homePath() + QStringLiteral("/.glabels"));
    // Duplicates are dropped here by spelling; readAll also drops folders that resolve to the same
    // canonical path.
    gLabels.removeDuplicates();
    places.gLabelsFolders = fromEnvironment("QM_GLABELS_TEMPLATES", gLabels);
    return places;
}

QList<LabelStock> readAll(const Places &places) {
    enum class Kind { LibreOffice, LibreOfficeUser, GLabels };
    struct Job {
        QString path;
        Kind kind;
        std::optional<ReadResult> result;  // nothing when the file was not read
        QList<Equivalent> equivalents;
    };
    QList<Job> jobs;
    for (const QString &path : places.libreOfficeFiles)
        jobs.append(Job{path, Kind::LibreOffice, {}, {}});
    for (const QString &path : places.libreOfficeUserFiles)
        jobs.append(Job{path, Kind::LibreOfficeUser, {}, {}});
    QStringList seenFolders;
    for (const QString &folder : places.gLabelsFolders) {
        // canonicalFilePath is empty for a folder that does not exist, so missing folders are
        // passed over, and a link to a folder already seen is read only once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seenFolders.contains(canonical))
            continue;
        seenFolders.append(canonical);
        // Files are sorted by name, so the cap below always keeps the same first files.
        QStringList files =
            QDir(folder).entryList({QStringLiteral("*-templates.xml"), QStringLiteral("*.template")},
                                   QDir::Files | QDir::Readable, QDir::Name);
        if (files.size() > kMaxFilesPerFolder) {
            qCInfo(lcReaders) << folder << "holds" << files.size() << "template files; read the first"
                              << kMaxFilesPerFolder;
            files.resize(kMaxFilesPerFolder);
        }
        for (const QString &name : files)
            jobs.append(Job{folder + u'/' + name, Kind::GLabels, {}, {}});
    }

    // The files are independent: two workers halve the wait on a machine of two cores or more.
    // Results keep the files' order, so the catalogue is the same however the work is shared.
    std::atomic<qsizetype> next{0};
    Job *const jobData = jobs.data();  // detached here, so the workers never share a copy
    const qsizetype jobCount = jobs.size();
    auto work = [jobData, jobCount, &next] {
        // The atomic counter gives each index to exactly one worker, and only that worker writes
        // the job, so no lock is needed. A worker stops once the counter passes the end.
        for (qsizetype i = next++; i < jobCount; i = next++) {
            Job &job = jobData[i];
            const std::optional<QByteArray> bytes = readBounded(job.path);
            // A file that was not read leaves result empty; the merge skips such a job without
            // logging it.
            if (!bytes)
                continue;
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            switch (job.kind) {
                case Kind::LibreOffice:
                    job.result = readLibreOfficeLabels(buffer, job.path);
                    break;
                case Kind::LibreOfficeUser:
                    job.result = readLibreOfficeUserLabels(buffer, job.path);
                    break;
                case Kind::GLabels:
                    job.result = readGLabelsTemplates(buffer, job.path, &job.equivalents);
                    break;
            }
        }
    };
    // A second thread starts only when there are at least two jobs and more than one core. The
    // calling thread always works too, and join makes every result visible before the merge.
    if (jobs.size() > 1 && QThread::idealThreadCount() > 1) {
        std::thread helper(work);
        work();
        helper.join();
    } else {
        work();
    }

    QList<LabelStock> stocks;
    qsizetype firstGLabels = -1;
    QList<Equivalent> equivalents;
    for (const Job &job : jobs) {
        // firstGLabels marks where the gLabels stocks begin. It is taken at the first gLabels job
        // even if that file was not read, so only gLabels stocks can receive aliases.
        if (job.kind == Kind::GLabels && firstGLabels < 0)
            firstGLabels = stocks.size();
        if (!job.result)
            continue;
        logResult(job.path, *job.result);
        stocks.append(job.result->stocks);
        equivalents.append(job.equivalents);
    }
    // With no gLabels job, the range below is empty and no equivalent can resolve.
    if (firstGLabels < 0)
        firstGLabels = stocks.size();
    // An equivalent sheet is the same stock under another number: found by either.
    QHash<QString, qsizetype> byPart;
    // Keys join the lower-cased maker and product with a newline. When two stocks share a key,
    // insert keeps the later one, so an equivalent goes to the last such stock read.
    for (qsizetype i = firstGLabels; i < stocks.size(); ++i)
        byPart.insert(stocks[i].maker.toLower() + u'\n' + stocks[i].product.toLower(), i);
    int unresolved = 0;
    // An equivalent's part becomes an alias of the stock whose maker and product match its brand
    // and equivalentPart, ignoring letter case. An equivalent that matches no stock is only
    // counted.
    for (const Equivalent &equivalent : equivalents) {
        const auto it =
            byPart.constFind(equivalent.brand.toLower() + u'\n' + equivalent.equivalentPart.toLower());
        if (it == byPart.constEnd()) {
            ++unresolved;
            continue;
        }
        stocks[*it].aliases.append(equivalent.part);
    }
    if (unresolved > 0)
        qCInfo(lcReaders) << "gLabels:" << unresolved
                          << "equivalent templates name no template that was read";
    return stocks;
}

}  // namespace PeerStocks
