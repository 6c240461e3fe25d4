#pragma once
// The bytes WriteLayoutRecord puts in a stream for one layout: the record as one list, from its
// list-begin tag to its end tag.

#include "sheet/Filer.h"
#include "sheet/LayoutCatalogue.h"

#include <QBuffer>

inline QByteArray layoutListBytes(const TLabelLayoutRecord &r) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FilerWriter writer(buffer);
    writer.writeListBegin();
    WriteLayoutRecord(writer, r);
    writer.writeListEnd();
    return buffer.data();
}

// A layout whose 22 integers are all different, written out by hand in file order, so that the
// order of the fields on disk is pinned by something other than the writer itself.
inline QByteArray pinnedLayoutListBytes() {
    return QByteArray::fromHex(
        "01"              // list
        "06 03 50696e"    // Description "Pin"
        "03 41 0A"        // 1 LabelWidth 2625
        "03 E8 03"        // 2 LabelHeight 1000
        "03 BE 0A"        // 3 HorizontalPitch 2750
        "03 E9 03"        // 4 VerticalPitch 1001
        "03 BC 00"        // 5 LeftMargin 188
        "03 F4 01"        // 6 TopMargin 500
        "02 03"           // 7 PaperSize 3
        "03 34 21"        // 8 PageWidth 8500
        "03 F8 2A"        // 9 PageHeight 11000
        "02 28"           // 10 FreeTop 40
        "02 3C"           // 11 FreeLeft 60
        "03 C0 03"        // 12 FreeBottom 960
        "03 05 0A"        // 13 FreeRight 2565
        "02 02"           // 14 NumberAcross 2
        "02 01"           // 15 NumberDown 1
        "02 F0"           // 16 Reserved16 -16
        "02 11"           // 17 StripeStyle 17
        "02 EE"           // 18 Reserved18 -18
        "03 BE 00"        // 19 HorizontalGutter 190
        "02 14"           // 20 VerticalGutter 20
        "04 70 11 01 00"  // 21 Reserved21 70000
        "02 EA"           // 22 Reserved22 -22
        "00");
}

// Checks a record read from pinnedLayoutListBytes() field by field, by name.
#define QM_VERIFY_PINNED_LAYOUT(r)                    \
    do {                                              \
        QCOMPARE((r).Description, QByteArray("Pin")); \
        QCOMPARE((r).LabelWidth, 2625);               \
        QCOMPARE((r).LabelHeight, 1000);              \
        QCOMPARE((r).HorizontalPitch, 2750);          \
        QCOMPARE((r).VerticalPitch, 1001);            \
        QCOMPARE((r).LeftMargin, 188);                \
        QCOMPARE((r).TopMargin, 500);                 \
        QCOMPARE((r).PaperSize, 3);                   \
        QCOMPARE((r).PageWidth, 8500);                \
        QCOMPARE((r).PageHeight, 11000);              \
        QCOMPARE((r).FreeTop, 40);                    \
        QCOMPARE((r).FreeLeft, 60);                   \
        QCOMPARE((r).FreeBottom, 960);                \
        QCOMPARE((r).FreeRight, 2565);                \
        QCOMPARE((r).NumberAcross, 2);                \
        QCOMPARE((r).NumberDown, 1);                  \
        QCOMPARE((r).Reserved16, -16);                \
        QCOMPARE((r).StripeStyle, 17);                \
        QCOMPARE((r).Reserved18, -18);                \
        QCOMPARE((r).HorizontalGutter, 190);          \
        QCOMPARE((r).VerticalGutter, 20);             \
        QCOMPARE((r).Reserved21, 70000);              \
        QCOMPARE((r).Reserved22, -22);                \
    } while (false)
