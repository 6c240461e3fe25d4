#pragma once
// A label stock as Select Layout lists it: the layout record a page is made on, and where the
// stock came from, so a person can tell the program's own sheets, their own and those another
// label program installed apart, and find them by maker, product number and alias.

#include "sheet/LayoutRecord.h"

#include <QString>
#include <QStringList>

enum class StockSource {
    Program,      // the shipped layout file
    User,         // the person's own layouts file
    LibreOffice,  // LibreOffice's label list (shared or the user's own)
    GLabels,      // gLabels' templates
};

// "program", "user", "LibreOffice", "gLabels": shown beside the stock and by qmktool.
QString stockSourceName(StockSource source);

struct LabelStock {
    TLabelLayoutRecord layout;  // Description is unique in the catalogue (letters a..z folded)
    StockSource source = StockSource::Program;
    QString maker;        // empty for the program's and the user's own layouts
    QString product;      // the maker's product number, such as "L7160"
    QStringList aliases;  // other product numbers of the same sheet
    QString file;         // the file it was read from
};
