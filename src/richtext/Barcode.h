#pragma once
// Codes drawn from their type and data: encoded by libzint into modules, painted as filled
// rectangles, hexagons and circles (never a bitmap), with the data as text under linear codes
// when asked. Sizes are whole modules of a nominal width chosen by the code's type and scale.

#include "richtext/LabelObject.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

struct BarcodeSymbol {
    struct Hexagon {
        QPointF centre;
        qreal diameter = 0;
        int rotation = 0;
    };
    struct Circle {
        QPointF centre;
        qreal diameter = 0;
        bool background = false;
    };
    struct Text {
        QPointF position;   // of the baseline; see alignment
        qreal size = 0;     // font pixel size
        int alignment = 0;  // 0 centred on position, 1 starting at it, 2 ending at it
        QString text;
    };
    // Everything in modules (X dimensions), origin at the top left of the quiet zone.
    qreal widthModules = 0;
    qreal heightModules = 0;
    QList<QRectF> rectangles;
    QList<Hexagon> hexagons;
    QList<Circle> circles;
    QList<Text> texts;
};

// The types a code may have, as the field names them.
QStringList codeTypes();
// A person's name for the type ("EAN-13", "QR Code"); the type itself when unknown.
QString codeTypeName(const QString &type);

// Encodes the code; nullptr with *error set to why not (the library's reason, or the capacity
// or digits the type needs). Results are cached by type, data and options.
std::shared_ptr<const BarcodeSymbol> encodeCode(const CodeField &code, QString *error = nullptr);

// Width of one module, twips.
qreal codeModuleTwips(const CodeField &code);
// The laid-out size of the code, twips (a placeholder square when it cannot be encoded).
QSizeF codeSizeTwips(const CodeField &code);

// Paints the code into box (painter units). With snapToDots, one module is a whole number of
// device dots (rounded down, at least one) and the code is centred in box on whole dots, so its
// bars print at exact widths; otherwise it fills the box.
void paintCode(QPainter &painter, const CodeField &code, const QRectF &box, bool snapToDots);
