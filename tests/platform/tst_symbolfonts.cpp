// Symbol fonts are told by the Microsoft Symbol character map in the font file: the reader of
// that map on made-up font files, good and broken, and the list of the machine's fonts.

#include "platform/SymbolFonts.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

namespace {

using Encodings = QList<QPair<int, int>>;  // (platform, encoding) of each cmap record

void put16(QByteArray &out, int value) {
    char bytes[2];
    qToBigEndian<quint16>(quint16(value), bytes);
    out.append(bytes, 2);
}
void put32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

// One sfnt face placed at base within its file: a 'head' table and, when encodings are
// given, a 'cmap' table with those records.
QByteArray face(const Encodings &encodings, quint32 version = 0x00010000, qint64 base = 0,
                bool withCmap = true) {
    const int tables = withCmap ? 2 : 1;
    const quint32 directoryEnd = quint32(base) + 12 + 16 * tables;
    QByteArray out;
    put32(out, version);
    put16(out, tables);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    out.append("head");
    put32(out, 0);
    put32(out, directoryEnd);
    put32(out, 4);
    if (withCmap) {
        out.append("cmap");
        put32(out, 0);
        put32(out, directoryEnd + 4);
        put32(out, 4 + 8 * quint32(encodings.size()));
    }
    put32(out, 0x12345678);  // the 'head' table's stand-in
    if (withCmap) {
        put16(out, 0);
        put16(out, int(encodings.size()));
        for (const auto &[platform, encoding] : encodings) {
            put16(out, platform);
            put16(out, encoding);
            put32(out, 0);
        }
    }
    return out;
}

const Encodings kSymbol{{1, 0}, {3, 0}};
const Encodings kUnicode{{0, 3}, {1, 0}, {3, 1}};

// A collection of two faces: the first with Unicode maps, the second with the symbol map.
QByteArray collection() {
    const qint64 first = 12 + 8;
    const QByteArray faceOne = face(kUnicode, 0x00010000, first);
    const QByteArray faceTwo = face(kSymbol, 0x00010000, first + faceOne.size());
    QByteArray out("ttcf");
    put32(out, 0x00010000);
    put32(out, 2);
    put32(out, quint32(first));
    put32(out, quint32(first + faceOne.size()));
    return out + faceOne + faceTwo;
}

}  // namespace

class TestSymbolFonts : public QObject {
    Q_OBJECT
private slots:
    void readsTheCharacterMap_data();
    void readsTheCharacterMap();
    void installedSymbolFonts();
};

void TestSymbolFonts::readsTheCharacterMap_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("faceIndex");
    QTest::addColumn<bool>("symbol");
    const QByteArray symbolFace = face(kSymbol);
    QTest::newRow("TrueType with the symbol map") << symbolFace << 0 << true;
    QTest::newRow("OpenType outlines with the symbol map") << face(kSymbol, 0x4f54544f) << 0 << true;
    QTest::newRow("symbol map after Unicode ones") << face({{0, 3}, {3, 1}, {3, 0}}) << 0 << true;
    QTest::newRow("Unicode maps only") << face(kUnicode) << 0 << false;
    QTest::newRow("symbol platform, other encoding") << face({{3, 10}}) << 0 << false;
    QTest::newRow("no cmap table") << face(kSymbol, 0x00010000, 0, false) << 0 << false;
    QTest::newRow("collection, Unicode face") << collection() << 0 << false;
    QTest::newRow("collection, symbol face") << collection() << 1 << true;
    QTest::newRow("collection, face past the last") << collection() << 2 << false;
    QTest::newRow("collection, negative face") << collection() << -1 << false;
    QTest::newRow("single font asked for a second face") << symbolFace << 1 << false;
    QTest::newRow("cut inside the table directory") << symbolFace.left(30) << 0 << false;
    QTest::newRow("cut inside the cmap records") << symbolFace.left(symbolFace.size() - 9) << 0 << false;
    QByteArray farCmap = symbolFace;
    qToBigEndian<quint32>(0x7fffffff, farCmap.data() + 12 + 16 + 8);
    QTest::newRow("cmap offset past the end") << farCmap << 0 << false;
    QByteArray manyTables = symbolFace;
    qToBigEndian<quint16>(0xffff, manyTables.data() + 4);
    QTest::newRow("table count past the end") << manyTables << 0 << false;
    QTest::newRow("Type 1 font") << QByteArray("\x80\x01\x10\x00\x00\x00%!PS-AdobeFont-1.0") << 0 << false;
    QTest::newRow("empty file") << QByteArray() << 0 << false;
}

void TestSymbolFonts::readsTheCharacterMap() {
    QFETCH(QByteArray, file);
    QFETCH(int, faceIndex);
    QFETCH(bool, symbol);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(hasMicrosoftSymbolCmap(buffer, faceIndex), symbol);
}

// The machine's fonts as the set-up leaves them: Wine's three symbol fonts, and none of the
// text fonts or the Unicode symbol fonts (which map their pictures to Unicode codes).
void TestSymbolFonts::installedSymbolFonts() {
    const QStringList families = symbolFontFamilies();
    for (const char *expected : {"Marlett", "Webdings", "Wingdings"})
        QVERIFY2(families.contains(QLatin1String(expected)),
                 qPrintable(QStringLiteral("%1 missing from %2: run scripts/setup.sh")
                                .arg(QLatin1String(expected), families.join(u','))));
    for (const char *text :
         {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Standard Symbols PS", "D050000L"})
        QVERIFY2(!families.contains(QLatin1String(text)), text);
    QStringList sorted = families;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(families, sorted);
    QVERIFY(isSymbolFontFamily(QStringLiteral("wingdings")));
    QVERIFY(!isSymbolFontFamily(QStringLiteral("DejaVu Sans")));
    QVERIFY(!isSymbolFontFamily(QStringLiteral("No Such Family")));
}

QTEST_GUILESS_MAIN(TestSymbolFonts)
#include "tst_symbolfonts.moc"
