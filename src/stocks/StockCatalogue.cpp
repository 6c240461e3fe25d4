/*
 * Builds and keeps the list of label stocks in three parallel structures that must stay in step:
 * the stocks, one search entry per stock at the same index, and a set of folded names used to keep
 * new names distinct. load fills them once, in this order: the page's own catalogue, then the
 * user's layouts file, then peer stocks. Each record that is not the program's is also added to
 * the page's catalogue. addUserLayout and replaceUserLayout change the three structures and the
 * page together. readUserLayouts and saveUserLayouts turn the user's file into layout records and
 * back through LLO streams.
 */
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

// Gives the source's name as it appears in each stock's search text. That is why "glabels" or
// "user" typed in the search finds those stocks.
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
    // Reached only for a value outside the four enumerators; the search text then gets an empty
    // source name.
    return QString();
}

// Every stock after the program's passes through here, so that m_search[i] always describes
// m_stocks[i].
void StockCatalogue::append(const LabelStock &stock) {
    m_stocks.append(stock);
    m_search.append(searchEntryFor(stock));
    m_folded.insert(foldedLayoutName(stock.layout.Description));
}

// Returns the name unchanged if its folded form is free; otherwise it tries " (2)", " (3)" and so
// on, each checked folded. Example: if "Avery 5160" and "avery 5160 (2)" are both taken, the
// result is "Avery 5160 (3)". Nothing is reserved here, so the caller must append the result
// before asking again.
QByteArray StockCatalogue::uniqueName(const QByteArray &name) const {
    if (!m_folded.contains(foldedLayoutName(name)))
        return name;
    for (int n = 2;; ++n) {
        const QByteArray candidate = name + " (" + QByteArray::number(n) + ')';
        if (!m_folded.contains(foldedLayoutName(candidate)))
            return candidate;
    }
}

void StockCatalogue::load(PageModel &page, const QString &userLayoutFile, const PeerStocks::Places &places) {
    if (m_loaded)
        return;
    m_loaded = true;
    // Program records skip uniqueName, but their folded names are recorded so that later sources
    // are numbered around them.
    for (const TLabelLayoutRecord &layout : page.LayoutCatalogue()) {
        LabelStock stock;
        stock.layout = layout;
        stock.source = StockSource::Program;
        // The program's catalogue keeps its meaning: a repeated name stays as it is.
        m_stocks.append(stock);
        m_search.append(searchEntryFor(stock));
        m_folded.insert(foldedLayoutName(layout.Description));
    }
    // The name is made unique before append records it, and the page receives the renamed record.
    auto add = [&](LabelStock stock) {
        stock.layout.Description = uniqueName(stock.layout.Description);
        append(stock);
        page.AddLayout(stock.layout);
    };
    bool complete = true;
    const QList<TLabelLayoutRecord> userLayouts = readUserLayouts(userLayoutFile, &complete);
    if (!complete) {
        const QString copy = userLayoutFile + QStringLiteral(".damaged");
        // QFile::copy does not overwrite an existing file, so an older copy is removed first.
        QFile::remove(copy);
        const bool kept = QFile::copy(userLayoutFile, copy);
        qCInfo(lcReaders) << "user layouts file" << userLayoutFile << "not read in full;"
                          << (kept ? "kept as" : "could not be copied to") << copy;
    }
    for (const TLabelLayoutRecord &layout : userLayouts) {
        LabelStock stock;
        stock.layout = layout;
        stock.source = StockSource::User;
        stock.file = userLayoutFile;
        add(stock);
    }
    // Peers come after the user's layouts, so on a clash it is the peer stock that gets the " (n)"
    // suffix.
    for (const LabelStock &stock : PeerStocks::readAll(places))
        add(stock);
}

// Returns indexes in catalogue order; a query with no words, numbers or sizes returns every index.
QList<int> StockCatalogue::search(const QString &typed) const {
    const StockQuery query(typed);
    QList<int> found;
    found.reserve(m_stocks.size());
    for (qsizetype i = 0; i < m_search.size(); ++i)
        if (query.isEmpty() || query.matches(m_search[i]))
            found.append(int(i));
    return found;
}

// Scans the stocks rather than m_folded so that one index can be left out, for example when a
// stock keeps its own name while being edited.
bool StockCatalogue::nameTaken(const QByteArray &name, int except) const {
    const QByteArray folded = foldedLayoutName(name);
    for (qsizetype i = 0; i < m_stocks.size(); ++i)
        if (i != except && foldedLayoutName(m_stocks[i].layout.Description) == folded)
            return true;
    return false;
}

int StockCatalogue::addUserLayout(PageModel &page, const TLabelLayoutRecord &layout) {
    // Ends as the position after the last Program or User stock, so a new layout goes before all
    // peers. Example: 3 program, 1 user and 2 peer stocks give 4; with no such stock it is 0.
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
    // Out-of-range indexes and stocks that are not the user's are ignored.
    if (index < 0 || index >= m_stocks.size() || m_stocks[index].source != StockSource::User)
        return;
    m_folded.remove(foldedLayoutName(m_stocks[index].layout.Description));
    m_stocks[index].layout = layout;
    m_search[index] = searchEntryFor(m_stocks[index]);
    m_folded.insert(foldedLayoutName(layout.Description));
    page.replaceLayout(index, layout);
}

// Returns the user's layouts in catalogue order, ready for saveUserLayouts.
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
    // An empty path or a missing file gives no layouts and leaves complete true.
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
    // The file counts as complete only if writing the parsed records back gives exactly the bytes
    // read. Trailing data, damage or other formatting all make it false.
    if (complete) {
        QBuffer again;
        again.open(QIODevice::WriteOnly);
        WriteLLOStream(again, page.LayoutCatalogue());
        *complete = again.data() == bytes;
    }
    return page.LayoutCatalogue();
}

void saveUserLayouts(const QString &path, const QList<TLabelLayoutRecord> &layouts) {
    // The records are serialised in memory first; the folder is created only after that.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLLOStream(buffer, layouts);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString problem = fileWriteProblem(writeWholeFile(path, buffer.data()), path);
    // Any problem text from the write is thrown as a FilerError.
    if (!problem.isEmpty())
        throw FilerError(problem);
}
