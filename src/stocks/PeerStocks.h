#pragma once
// Label stocks that other label programs installed on this machine know about, read where they
// lie: LibreOffice's label list (labels.xml, and the user's own labels in its configuration) and
// gLabels' template files. Nothing is copied; a page made on such a stock carries its layout by
// value like any other, so the document opens on a machine without that program.
//
// Each sheet whose labels form one grid becomes a layout record:
// - lengths in thousandths of an inch, rounded to the nearest (halves away from zero);
// - PaperSize 0..3 for Letter and A4, upright or landscape (within 10 thousandths); any other page
//   gets -1 ("other") with its own PageWidth and PageHeight, which the description leaves
//   unnamed and printing uses as a custom paper size (0 would be printed on Letter);
// - the writable area inset from every edge by the template's text margin, at least by the
//   inset of the shipped stocks (60 sideways, 40 up and down), and for round and oval labels by
//   enough to keep it inside the shape;
// - a roll label (sheet/RollLabel.h) turned long side across, as addresses are written on it;
// - the name "maker product description, W x H unit, N per sheet, paper" (inches on Letter
//   paper, millimetres otherwise); the catalogue makes names unique.
// Continuous rolls, sheets of several layouts, shapes that are not a grid, and anything that
// fails the layout checks are left out, counted in one log line per file (quillmark.readers).
// Files larger than kMaxFileBytes and stocks past kMaxStocksPerFile are not read.
//
// One reader per format: LibreOfficeLabels.h, GLabelsTemplates.h; PeerStockRecord.h holds what
// they share.

#include "stocks/LabelStock.h"

#include <QList>
#include <QStringList>

namespace PeerStocks {

constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxStocksPerFile = 20000;
constexpr int kMaxFilesPerFolder = 1000;

struct ReadResult {
    QList<LabelStock> stocks;
    int skipped = 0;  // sheets left out
    QString error;    // the XML error that ended the file early, if any
};

// Where the files are looked for. Each list may be overridden by an environment variable whose
// value is a colon-separated list (empty: look nowhere):
//   QM_LIBREOFFICE_LABELS       labels.xml files (default: share/labels/labels.xml under
//                               /usr/lib/libreoffice, /opt/libreoffice*, /usr/local/lib/libreoffice)
//   QM_LIBREOFFICE_USER_LABELS  registrymodifications.xcu files (default: the user's
//                               LibreOffice profile under $XDG_CONFIG_HOME/libreoffice/4/user)
//   QM_GLABELS_TEMPLATES        folders of *-templates.xml (default: templates under
//                               libglabels-3.0, glabels-3.0 and glabels in each XDG data folder,
//                               and the user's ~/.config/libglabels/templates and ~/.glabels)
struct Places {
    QStringList libreOfficeFiles;
    QStringList libreOfficeUserFiles;
    QStringList gLabelsFolders;
};
Places defaultPlaces();

// Every stock found in those places: LibreOffice's first, then gLabels', each file in order.
// Equivalents become aliases of the stock they name. Never throws; problems are logged.
QList<LabelStock> readAll(const Places &places);

}  // namespace PeerStocks
