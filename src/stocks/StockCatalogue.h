#pragma once
// Every label stock Select Layout offers, in order: the program's own catalogue (its meaning and
// order kept), the person's own layouts, then those of other label programs on the machine.
// Stock i is the page's catalogue entry i: loading appends the records of the stocks that are not
// the program's to the page's catalogue, so the New and Change Layout commands find them by
// name like any other, and names are made unique (letters a..z folded) as they are added.

#include "stocks/LabelStock.h"
#include "stocks/PeerStocks.h"
#include "stocks/StockSearch.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class PageModel;

class StockCatalogue {
public:
    bool isLoaded() const { return m_loaded; }
    // Takes the page's catalogue as the program's stocks, then adds the user's layouts file and
    // the peers' stocks to both. Runs once; later calls do nothing. Never throws: a missing or
    // damaged file adds what it can and leaves a log line. Nothing is written: a user's file
    // that holds more than could be read is copied by saveUserLayouts, before it replaces it.
    void load(PageModel &page, const QString &userLayoutFile, const PeerStocks::Places &places);

    const QList<LabelStock> &stocks() const { return m_stocks; }
    // What the search compares for each stock, made once as the stocks are added.
    const QList<StockSearchEntry> &searchEntries() const { return m_search; }
    // Indexes of the stocks the typed words find, in catalogue order (all for an empty query).
    QList<int> search(const QString &typed) const;

    // True when another stock than `except` is called that (letters a..z folded).
    bool nameTaken(const QByteArray &name, int except = -1) const;

    // The person's own layouts: added after the last of them, or changed in place; the page's
    // catalogue follows. Returns the stock's index. The caller saves them (saveUserLayouts).
    int addUserLayout(PageModel &page, const TLabelLayoutRecord &layout);
    void replaceUserLayout(PageModel &page, int index, const TLabelLayoutRecord &layout);
    QList<TLabelLayoutRecord> userLayouts() const;

private:
    void append(const LabelStock &stock);
    QByteArray uniqueName(const QByteArray &name);

    bool m_loaded = false;
    QList<LabelStock> m_stocks;
    QList<StockSearchEntry> m_search;     // one per stock
    QSet<QByteArray> m_folded;            // folded names of all stocks
    QHash<QByteArray, int> m_nextNumber;  // folded name → the next " (n)" to try for it
};

// The person's layouts file: missing gives none; a damaged file gives the layouts before the
// damage (logged). complete, when given, tells whether the file holds exactly what was read, as
// this program writes it: otherwise saving would lose the rest.
QList<TLabelLayoutRecord> readUserLayouts(const QString &path, bool *complete = nullptr);
// Writes the whole file, making its folder. A file there that holds more than readUserLayouts
// reads is first copied to "<file>.damaged" (at most the bytes a read takes, mode 0600), so
// nothing is lost. Throws FilerError ("Cannot create file %s", or a
// write failure) and then leaves the previous file as it was.
void saveUserLayouts(const QString &path, const QList<TLabelLayoutRecord> &layouts);
