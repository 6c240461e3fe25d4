/*
 * Keeps the label-stock catalogue as three collections filled in step: the stocks, one search
 * entry per stock, and a set of folded layout names used to spot clashing names. load fills it
 * once, first from the page model's own layouts, then from the user's layout file and the peer
 * stocks, renaming any clash with a numbered suffix and adding each of these to the page as well.
 * addUserLayout and replaceUserLayout insert or replace at the same index in the catalogue and in
 * the page's layout list. readUserLayouts and saveUserLayouts move user layouts between an LLO
 * file and a list of records.
 */
#include "sheet/StockCatalogue.h"

#include "platform/Log.h"
#include "platform/WholeFileWriter.h"
#include "sheet/FilerError.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

// A value outside the four listed sources, such as one cast from an unlisted integer, gives an
// empty string.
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

// Appends to all three collections together, so m_search[i] describes m_stocks[i]; the folded set
// only grows here.
void StockCatalogue::append(const LabelStock &stock) {
    m_stocks.append(stock);
    m_search.append(searchEntryFor(stock));
    m_folded.insert(foldedLayoutName(stock.layout.Description));
}

// The clash test compares folded names, so a name equal to a taken one after foldedLayoutName
// still counts as taken. Example: with "Foo" and "Foo (2)" taken, "Foo" comes back as "Foo (3)".
QByteArray StockCatalogue::uniqueName(const QByteArray &name) const {
    if (!m_folded.contains(foldedLayoutName(name)))
        return name;
    for (int n = 2;; ++n) {
        const QByteArray candidate = name + " (" + QByteArray::number(n) + ')';
        if (!m_folded.contains(foldedLayoutName(candidate)))
            return candidate;
    }
}

// Runs once; any later call returns at once, even with other arguments. Program layouts go in
// without renaming, then user layouts, then peer stocks.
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
    // Each name is made unique against everything already added, including earlier user and peer
    // stocks, and the renamed layout is also appended to the page model so the page's list follows
    // the catalogue.
    auto add = [&](LabelStock stock) {
        stock.layout.Description = uniqueName(stock.layout.Description);
        append(stock);
        page.AddLayout(stock.layout);
    };
    for (const TLabelLayoutRecord &layout : readUserLayouts(userLayoutFile)) {
        LabelStock stock;
        stock.layout = layout;
        stock.source = StockSource::User;
        stock.file = userLayoutFile;
        add(stock);
    }
    // Peer stocks come last, so when one clashes with a user layout it is the peer stock that is
    // renamed.
    for (const LabelStock &stock : PeerStocks::readAll(places))
        add(stock);
}

// An empty query keeps every index. The result holds indices into m_stocks in catalogue order.
QList<int> StockCatalogue::search(const QString &typed) const {
    const StockQuery query(typed);
    QList<int> found;
    found.reserve(m_stocks.size());
    for (qsizetype i = 0; i < m_search.size(); ++i)
        if (query.isEmpty() || query.matches(m_search[i]))
            found.append(int(i));
    return found;
}

// Entry except is left out of the comparison, so an entry keeps its own name when it is renamed;
// -1 checks against every entry.
bool StockCatalogue::nameTaken(const QByteArray &name, int except) const {
    const QByteArray folded = foldedLayoutName(name);
    for (qsizetype i = 0; i < m_stocks.size(); ++i)
        if (i != except && foldedLayoutName(m_stocks[i].layout.Description) == folded)
            return true;
    return false;
}

// The new entry goes right after the last program or user entry, so peer stocks stay behind it;
// with no such entry it goes to 0. Example: program at 0-4, user at 5, peers at 6-9 give index 6,
// and the peers move to 7-10. The name is used as given.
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

// Out-of-range indices and entries that are not user layouts are ignored without a signal. The old
// folded name leaves the set before the new one joins.
void StockCatalogue::replaceUserLayout(PageModel &page, int index, const TLabelLayoutRecord &layout) {
    if (index < 0 || index >= m_stocks.size() || m_stocks[index].source != StockSource::User)
        return;
    m_folded.remove(foldedLayoutName(m_stocks[index].layout.Description));
    m_stocks[index].layout = layout;
    m_search[index] = searchEntryFor(m_stocks[index]);
    m_folded.insert(foldedLayoutName(layout.Description));
    page.replaceLayout(index, layout);
}

// User layouts in catalogue order, the list shape that saveUserLayouts takes.
QList<TLabelLayoutRecord> StockCatalogue::userLayouts() const {
    QList<TLabelLayoutRecord> layouts;
    for (const LabelStock &stock : m_stocks)
        if (stock.source == StockSource::User)
            layouts.append(stock.layout);
    return layouts;
}

// An empty path or a missing file gives no layouts. A read error is only logged, and whatever
// LoadLLOFile had put into the page by then is still returned.
QList<TLabelLayoutRecord> readUserLayouts(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    PageModel page;
    try {
        LoadLLOFile(page, path);
    } catch (const FilerError &error) {
        qCInfo(lcReaders) << "user layouts not read:" << error.message();
    }
    return page.LayoutCatalogue();
}

void saveUserLayouts(const QString &path, const QList<TLabelLayoutRecord> &layouts) {
    // The whole file is built in memory first and handed to writeWholeFile in one piece.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLLOStream(buffer, layouts);
    // Creates any missing parent folders; the result of mkpath is ignored.
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (writeWholeFile(path, buffer.data())) {
        case FileWriteResult::Written:
            return;
        case FileWriteResult::CannotCreate:
            throw FilerError::cannotCreate(path);
        case FileWriteResult::WriteFailed:
            throw FilerError(QStringLiteral("Cannot write file %1").arg(path));
    }
}
