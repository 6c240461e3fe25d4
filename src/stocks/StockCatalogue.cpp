#include "stocks/StockCatalogue.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/WholeFileWriter.h"
#include "sheet/FilerError.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

QString stockSourceName(StockSource source) {
    switch (source) {
        case StockSource::Program:
            return QStringLiteral("program");
        case StockSource::User:
            return QStringLiteral("user");
        case StockSource::LibreOffice:
            return QStringLiteral("LibreOffice");
        case StockSource::GLabels:
            return QStringLiteral("gLabels");
    }
    return QString();
}

void StockCatalogue::append(const LabelStock &stock) {
    m_stocks.append(stock);
    m_search.append(searchEntryFor(stock));
    m_folded.insert(foldedLayoutName(stock.layout.Description));
}

QByteArray StockCatalogue::uniqueName(const QByteArray &name) {
    const QByteArray folded = foldedLayoutName(name);
    if (!m_folded.contains(folded))
        return name;
    // Numbering goes on where it stopped for this name: thousands of stocks of one name are
    // numbered in linear time, not each trying " (2)", " (3)", ... again.
    int &next = m_nextNumber[folded];
    next = std::max(next, 2);
    for (;; ++next) {
        const QByteArray candidate = name + " (" + QByteArray::number(next) + ')';
        if (!m_folded.contains(foldedLayoutName(candidate))) {
            ++next;
            return candidate;
        }
    }
}

void StockCatalogue::load(PageModel &page, const QString &userLayoutFile, const PeerStocks::Places &places) {
    if (m_loaded)
        return;
    m_loaded = true;
    for (const TLabelLayoutRecord &layout : page.LayoutCatalogue()) {
        LabelStock stock;
        stock.layout = layout;
        stock.source = StockSource::Program;
        // The program's catalogue keeps its meaning: a repeated name stays as it is.
        m_stocks.append(stock);
        m_search.append(searchEntryFor(stock));
        m_folded.insert(foldedLayoutName(layout.Description));
    }
    auto add = [&](LabelStock stock) {
        stock.layout.Description = uniqueName(stock.layout.Description);
        append(stock);
        page.AddLayout(stock.layout);
    };
    // A file not read in full is only read here: saving keeps a copy of it first.
    const QList<TLabelLayoutRecord> userLayouts = readUserLayouts(userLayoutFile);
    for (const TLabelLayoutRecord &layout : userLayouts) {
        LabelStock stock;
        stock.layout = layout;
        stock.source = StockSource::User;
        stock.file = userLayoutFile;
        add(stock);
    }
    for (const LabelStock &stock : PeerStocks::readAll(places))
        add(stock);
}

QList<int> StockCatalogue::search(const QString &typed) const {
    const StockQuery query(typed);
    QList<int> found;
    found.reserve(m_stocks.size());
    for (qsizetype i = 0; i < m_search.size(); ++i)
        if (query.isEmpty() || query.matches(m_search[i]))
            found.append(int(i));
    return found;
}

bool StockCatalogue::nameTaken(const QByteArray &name, int except) const {
    const QByteArray folded = foldedLayoutName(name);
    for (qsizetype i = 0; i < m_stocks.size(); ++i)
        if (i != except && foldedLayoutName(m_stocks[i].layout.Description) == folded)
            return true;
    return false;
}

int StockCatalogue::addUserLayout(PageModel &page, const TLabelLayoutRecord &layout) {
    qsizetype index = 0;
    for (qsizetype i = 0; i < m_stocks.size(); ++i)
        if (m_stocks[i].source == StockSource::Program || m_stocks[i].source == StockSource::User)
            index = i + 1;
    LabelStock stock;
    stock.layout = layout;
    stock.source = StockSource::User;
    m_stocks.insert(index, stock);
    m_search.insert(index, searchEntryFor(stock));
    m_folded.insert(foldedLayoutName(layout.Description));
    page.insertLayout(int(index), layout);
    return int(index);
}

void StockCatalogue::replaceUserLayout(PageModel &page, int index, const TLabelLayoutRecord &layout) {
    if (index < 0 || index >= m_stocks.size() || m_stocks[index].source != StockSource::User)
        return;
    m_folded.remove(foldedLayoutName(m_stocks[index].layout.Description));
    m_stocks[index].layout = layout;
    m_search[index] = searchEntryFor(m_stocks[index]);
    m_folded.insert(foldedLayoutName(layout.Description));
    page.replaceLayout(index, layout);
}

QList<TLabelLayoutRecord> StockCatalogue::userLayouts() const {
    QList<TLabelLayoutRecord> layouts;
    for (const LabelStock &stock : m_stocks)
        if (stock.source == StockSource::User)
            layouts.append(stock.layout);
    return layouts;
}

QList<TLabelLayoutRecord> readUserLayouts(const QString &path, bool *complete) {
    if (complete)
        *complete = true;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    PageModel page;
    QByteArray bytes;
    QFile file;
    if (!openRegularFile(file, path)) {
        qCInfo(lcReaders) << "user layouts not read:" << path << "is not a file that can be read";
        if (complete)
            *complete = false;
        return {};
    }
    // A user's file is a few kilobytes; the bound keeps a wrong file from filling memory.
    bytes = file.read(PageModel::kMaxDocumentBytes + 1);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    try {
        LoadLLOStream(page, in);
    } catch (const FilerError &error) {
        qCInfo(lcReaders) << "user layouts not read:" << error.message();
    }
    if (complete) {
        QBuffer again;
        again.open(QIODevice::WriteOnly);
        WriteLLOStream(again, page.LayoutCatalogue());
        *complete = again.data() == bytes;
    }
    return page.LayoutCatalogue();
}

namespace {

// Before the person's layouts file is replaced, what it holds beyond what was read goes to
// "<file>.damaged": at most the bytes a read takes, private to the person (0600), made afresh
// (never through a link left in its place). Only a regular file is copied: a FIFO or a device
// is never opened. Returns false when the copy could not be made.
bool keepDamagedCopy(const QString &path) {
    bool complete = true;
    readUserLayouts(path, &complete);
    if (complete)
        return true;
    QFile file;
    if (!openRegularFile(file, path))
        return true;  // nothing that could be read, so nothing to keep
    const QByteArray bytes = file.read(PageModel::kMaxDocumentBytes + 1);
    file.close();
    const QByteArray copy = QFile::encodeName(path + QStringLiteral(".damaged"));
    ::unlink(copy.constData());
    const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool kept = fd >= 0;
    for (qsizetype done = 0; kept && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        kept = n > 0;
        done += kept ? n : 0;
    }
    if (fd >= 0)
        kept = ::close(fd) == 0 && kept;
    if (!kept)
        ::unlink(copy.constData());
    qCInfo(lcReaders) << "user layouts file" << path << "not read in full;"
                      << (kept ? "kept as" : "could not be copied to") << copy;
    return kept;
}

}  // namespace

void saveUserLayouts(const QString &path, const QList<TLabelLayoutRecord> &layouts) {
    if (!keepDamagedCopy(path))
        throw FilerError(QStringLiteral("Cannot create file %1").arg(path + QStringLiteral(".damaged")));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLLOStream(buffer, layouts);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString problem = fileWriteProblem(writeWholeFile(path, buffer.data()), path);
    if (!problem.isEmpty())
        throw FilerError(problem);
}
