// Pictures and barcode fields in a label's RTF: what is read from word processors' forms, the
// exact bytes written, that a document with them saves, reads and saves again to the same bytes,
// and that damaged pictures drop only themselves.

#include "RtfTestSupport.h"
#include "richtext/Rtf.h"
#include "richtext/RtfObjects.h"

#include <QTest>

using namespace rtftest;

// Registering these types lets the _data functions below use them as data columns, because
// QTest::addColumn needs a metatype for each column type.
Q_DECLARE_METATYPE(RichText)
Q_DECLARE_METATYPE(PictureData)
Q_DECLARE_METATYPE(CodeField)

namespace {

// Wraps a body in the smallest header these tests use, so rtfOf("A") gives {\rtf1\ansi A}. The
// space ends the \ansi control word and is not read as text, which keeps the header 12 bytes long.
QByteArray rtfOf(const QByteArray &body) {
    return QByteArray("{\\rtf1\\ansi ") + body + "}";
}

// The objects of a text in order, and its text without them.
QList<LabelObject> objectsOf(const RichText &text) {
    // Walks paragraphs and then runs in document order, copying the object of each run that has
    // one. Tests can then count objects and check their kinds without caring about the text around
    // them.
    QList<LabelObject> out;
    for (const Paragraph &p : text.paragraphs)
        for (const TextRun &run : p.runs)
            if (run.object)
                out.append(*run.object);
    return out;
}

// The object character is stripped, so an expected string such as "AB" needs no marker where a
// picture or field sat between the letters.
QString textOf(const RichText &text) {
    QString out = text.toPlainText();
    out.remove(QChar(kObjectCharacter));
    return out;
}

// Eight bytes standing for a PNG file: the reader keeps bytes as they are.
const QByteArray kPngBytes = QByteArray::fromHex("89504e470d0a1a0a");

// Builds picture metadata around kPngBytes, with kind and both scales left at their defaults. The
// "png with goal sizes" row reads \pngblip and still matches, so the default kind is the one
// \pngblip gives.
PictureData png(int widthPx, int heightPx, int goalWidth, int goalHeight) {
    PictureData p;
    p.bytes = kPngBytes;
    p.widthPx = widthPx;
    p.heightPx = heightPx;
    p.goalWidth = goalWidth;
    p.goalHeight = goalHeight;
    return p;
}

// Only type and data are set; height, scale, error level, readable text and result stay at their
// defaults. readsFields compares all of them, so a row that uses none of those switches also
// checks that the reader leaves them unset.
CodeField code(const QString &type, const QString &data) {
    CodeField c;
    c.type = type;
    c.data = data;
    return c;
}

// The format comes first in TextRun's aggregate order and defaults to fmt(), the same format
// writerExactBytes gives the text run beside these objects.
TextRun objectRun(LabelObject object, CharFormat format = fmt()) {
    return TextRun{format, std::move(object)};
}

}  // namespace

// Each *_data slot fills rows that QTest runs through the slot with the same name minus the
// suffix.
class TestRtfObjects : public QObject {
    Q_OBJECT
private slots:
    void readsPictures_data();
    void readsPictures();
    void readsFields_data();
    void readsFields();
    void writerExactBytes();
    void saveReadSaveIsByteIdentical_data();
    void saveReadSaveIsByteIdentical();
    void damagedPicturesKeepTheText_data();
    void damagedPicturesKeepTheText();
    void ordinaryFieldsShowTheirResult();
    void pictureSizes_data();
    void pictureSizes();
    void everyPrefixReads();
};

void TestRtfObjects::readsPictures_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<PictureData>("picture");
    // The picture is 40 by 40 pixels shown at 720 twips (half an inch) each way. The hex is broken
    // by CR LF in the middle, and the reader must skip that line break so the 16 digits still make
    // the eight bytes. "A" and "B" around the group come out as "AB".
    PictureData plain = png(40, 40, 720, 720);
    QTest::newRow("png with goal sizes")
        << rtfOf("A{\\pict\\pngblip\\picw40\\pich40\\picwgoal720\\pichgoal720 89504e47\r\n0d0a1a0a}B") << "AB"
        << plain;
    // Uppercase hex must give the same bytes as lowercase. The scale words come before \pngblip,
    // so the order of control words must not matter; 50 and 200 are percents.
    PictureData scaled = plain;
    scaled.scaleX = 50;
    scaled.scaleY = 200;
    QTest::newRow("scaled")
        << rtfOf(
               "{\\pict\\picscalex50\\picscaley200\\pngblip\\picw40\\pich40\\picwgoal720\\pichgoal720 "
               "89504E470D0A1A0A}")
        << "" << scaled;
    // The \*\blipuid group comes first and must add nothing to the bytes. \jpegblip sets the kind
    // while the bytes are kept exactly as given.
    PictureData jpeg = png(3, 2, 45, 30);
    jpeg.kind = PictureData::Kind::Jpeg;
    QTest::newRow("jpeg with its blip id skipped")
        << rtfOf(
               "{\\pict{\\*\\blipuid 0123456789abcdef}\\jpegblip\\picw3\\pich2\\picwgoal45\\pichgoal30 "
               "89504e470d0a1a0a}")
        << "" << jpeg;
    // Only the \shppict copy becomes an object. The \picprop group inside it and the whole
    // \nonshppict group with its metafile are dropped, leaving "xy" with exactly one picture
    // between the letters.
    QTest::newRow("word processor's shape picture, old readers' copy skipped")
        << rtfOf(
               "x{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv 1}}}\\pngblip\\picw40\\pich40"
               "\\picwgoal720\\pichgoal720 89504e470d0a1a0a}}{\\nonshppict{\\pict\\wmetafile8\\picw1\\pich1 "
               "0100}}y")
        << "xy" << plain;
    // The eight raw bytes include braces, a backslash and a NUL, which \bin8 must take as data
    // rather than as groups or control words. The length argument keeps the NUL, where a C string
    // would end.
    PictureData binary = plain;
    binary.bytes = QByteArray("\x89PNG{}\\\x00", 8);
    QTest::newRow("binary data")
        << rtfOf("{\\pict\\pngblip\\picw40\\pich40\\picwgoal720\\pichgoal720\\bin8 " + binary.bytes + "}")
        << "" << binary;
    // With no goal words, goalWidth and goalHeight stay 0, and \picw and \pich are stored as read
    // (1270 and 635). pictureSizes treats these values as hundredths of a millimetre for
    // metafiles.
    PictureData metafile = png(1270, 635, 0, 0);
    metafile.kind = PictureData::Kind::WindowsMetafile;
    QTest::newRow("windows metafile kept")
        << rtfOf("{\\pict\\wmetafile8\\picw1270\\pich635 89504e470d0a1a0a}") << "" << metafile;
    // \emfblip gives the enhanced metafile kind; the sizes are the same as in the plain PNG row.
    PictureData emf = plain;
    emf.kind = PictureData::Kind::EnhancedMetafile;
    QTest::newRow("enhanced metafile kept")
        << rtfOf("{\\pict\\emfblip\\picw40\\pich40\\picwgoal720\\pichgoal720 89504e470d0a1a0a}") << "" << emf;
}

void TestRtfObjects::readsPictures() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(PictureData, picture);
    const RichText read = readRtf(rtf);
    // Text is compared without object characters. Then exactly one object must be read, and it
    // must be a picture.
    QCOMPARE(textOf(read), text);
    const QList<LabelObject> objects = objectsOf(read);
    QCOMPARE(objects.size(), 1);
    QVERIFY(objects[0].picture());
    const PictureData &got = *objects[0].picture();
    // The kind is compared as an int and the bytes as hex, so a failure prints numbers and
    // readable digits.
    QCOMPARE(int(got.kind), int(picture.kind));
    QCOMPARE(got.bytes.toHex(), picture.bytes.toHex());
    QCOMPARE(got.widthPx, picture.widthPx);
    QCOMPARE(got.heightPx, picture.heightPx);
    QCOMPARE(got.goalWidth, picture.goalWidth);
    QCOMPARE(got.goalHeight, picture.goalHeight);
    QCOMPARE(got.scaleX, picture.scaleX);
    QCOMPARE(got.scaleY, picture.scaleY);
}

void TestRtfObjects::readsFields_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<CodeField>("expected");
    // In C++ source each RTF backslash is doubled, so "\\\\q 3" is the RTF escape for a backslash
    // followed by "q 3". The field instruction reads that as the \q switch with error level 3, and
    // the empty \fldrslt leaves result unset.
    QTest::newRow("QR with error level")
        << rtfOf("{\\field{\\*\\fldinst DISPLAYBARCODE \"https://example.org/q/1\" QR \\\\q 3}{\\fldrslt }}")
        << [] {
               CodeField c = code("QR", "https://example.org/q/1");
               c.errorLevel = 3;
               return c;
           }();
    // The instruction is split over two formatted groups, and the reader must join their text.
    // Inside the quotes, an escaped backslash followed by a quote gives a literal quote in the
    // data, and \'e9 reads as é. "code128" comes back upper case, \h and \s fill height and scale,
    // the bare \t sets humanReadable, and the picture in \fldrslt becomes the result.
    QTest::newRow("linear code with every switch, instruction split into runs")
        << rtfOf(
               "{\\field\\flddirty{\\*\\fldinst {\\rtlch\\fs20 DISPLAYBARCODE }{\"ABC \\\\\"1\\\\\" "
               "\\'e9\" code128 \\\\h 1440 \\\\s 150 \\\\t}}{\\fldrslt {\\pict\\pngblip\\picw1\\pich1"
               "\\picwgoal15\\pichgoal15 89504e470d0a1a0a}}}")
        << [] {
               CodeField c = code("CODE128", QStringLiteral("ABC \"1\" \u00e9"));
               c.heightTwips = 1440;
               c.scalePercent = 150;
               c.humanReadable = true;
               c.result = png(1, 1, 15, 15);
               return c;
           }();
    // An unquoted word after MERGEBARCODE names a data column. It is stored as that name in
    // braces, "{Postcode}", and the next word gives the type.
    QTest::newRow("merge barcode names a column")
        << rtfOf("{\\field{\\*\\fldinst MERGEBARCODE Postcode EAN13}{\\fldrslt }}")
        << code("EAN13", "{Postcode}");
}

void TestRtfObjects::readsFields() {
    QFETCH(QByteArray, rtf);
    QFETCH(CodeField, expected);
    const QList<LabelObject> objects = objectsOf(readRtf(rtf));
    QCOMPARE(objects.size(), 1);
    QVERIFY(objects[0].code());
    const CodeField &got = *objects[0].code();
    QCOMPARE(got.type, expected.type);
    QCOMPARE(got.data, expected.data);
    QCOMPARE(got.heightTwips, expected.heightTwips);
    QCOMPARE(got.scalePercent, expected.scalePercent);
    QCOMPARE(got.errorLevel, expected.errorLevel);
    QCOMPARE(got.humanReadable, expected.humanReadable);
    QVERIFY(got.result == expected.result);
}

void TestRtfObjects::writerExactBytes() {
    // The data holds a quote, a backslash, both braces and é, all characters the writer has to
    // escape inside a quoted field argument.
    CodeField qr = code("QR", QStringLiteral("a\"b\\{c}\u00e9"));
    qr.errorLevel = 1;
    qr.result = png(1, 1, 15, 15);
    const RichText text =
        doc({line({TextRun{QStringLiteral("Logo"), fmt()}, objectRun(LabelObject{png(40, 40, 720, 720)}),
                   objectRun(LabelObject{qr})})});
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\fs20 Logo"
        "{\\pict\\pngblip\\picw40\\pich40\\picwgoal720\\pichgoal720\n89504e470d0a1a0a}"
        "{\\field{\\*\\fldinst DISPLAYBARCODE \"a\\\\\"b\\\\\\\\\\{c\\}\\u233?\" QR \\\\q 1}"
        "{\\fldrslt {\\pict\\pngblip\\picw1\\pich1\\picwgoal15\\pichgoal15\n89504e470d0a1a0a}}}}";
    QCOMPARE(writeRtf(text), expected);
    // Reading the exact bytes back must give the whole document that was written, not just the
    // same text.
    QCOMPARE(readRtf(expected), text);
}

void TestRtfObjects::saveReadSaveIsByteIdentical_data() {
    QTest::addColumn<QByteArray>("rtf");
    // Writes 300 bytes as two-digit hex. i % 256 wraps after 255, and rightJustified pads 10 to
    // "0a", so this picture is 600 digits long, far longer than the others.
    QByteArray longPicture = "{\\pict\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30 ";
    for (int i = 0; i < 300; ++i)
        longPicture += QByteArray::number(i % 256, 16).rightJustified(2, '0');
    longPicture += "}";
    // This row has text before and after a picture, a bold run, a centred last paragraph, and a
    // JPEG with scale words but no goal sizes.
    QTest::newRow("pictures among text in two paragraphs") << rtfOf(
        "\\fs28 Return to:\\par{\\pict\\pngblip\\picw40\\pich40\\picwgoal720\\pichgoal720 "
        "89504e470d0a1a0a}\\b  Acme\\par " +
        longPicture + "\\qc{\\pict\\jpegblip\\picscalex50\\picscaley50\\picw1\\pich1 ffd8ffe0}");
    // Extra spaces in the instruction, a field with no \fldrslt, switches in another order, and a
    // result in the shape-picture form must all settle into a stable form once saved.
    QTest::newRow("codes of every switch, from another writer") << rtfOf(
        "{\\field{\\*\\fldinst  DISPLAYBARCODE  \"4006381333931\"  EAN13 \\\\t \\\\h 600}"
        "{\\fldrslt }} and {\\field{\\*\\fldinst MERGEBARCODE \"Item no\" CODE128 \\\\s 80}}"
        "{\\field{\\*\\fldinst DISPLAYBARCODE \"x\" QR \\\\q 9}{\\fldrslt {\\*\\shppict{\\pict"
        "\\pngblip\\picw1\\pich1 89504e47}}{\\nonshppict x}}}");
    // A shape picture with its metafile copy is followed by a lone metafile with goal sizes. The
    // copy is dropped on reading, and the lone metafile is kept.
    QTest::newRow("shape picture and metafile") << rtfOf(
        "{\\*\\shppict{\\pict\\pngblip\\picw9\\pich9 0102}}{\\nonshppict{\\pict\\wmetafile8 0100}}"
        "{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal57\\pichgoal57 0100090000}");
}

void TestRtfObjects::saveReadSaveIsByteIdentical() {
    QFETCH(QByteArray, rtf);
    // The input itself need not come back byte for byte; the first save is the reference. Reading
    // that save must give the same document, and saving again must give the same bytes.
    const RichText first = readRtf(rtf);
    // Without at least one object, a row could pass with every picture and field dropped.
    QVERIFY(!objectsOf(first).isEmpty());
    const QByteArray saved = writeRtf(first);
    const RichText reopened = readRtf(saved);
    QCOMPARE(reopened, first);
    QCOMPARE(writeRtf(reopened), saved);
    QCOMPARE(objectsOf(reopened).size(), objectsOf(first).size());
}

void TestRtfObjects::damagedPicturesKeepTheText_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // "zz" is not hex, so the picture is dropped while "a" and "b" survive.
    QTest::newRow("broken hex") << rtfOf("a{\\pict\\pngblip\\picw1\\pich1 89zz}b") << "ab";
    // Three digits cannot make whole bytes.
    QTest::newRow("odd hex digits") << rtfOf("a{\\pict\\pngblip\\picw1\\pich1 895}b") << "ab";
    // The count runs past the end of the document, so the bytes after \bin99, including "}b", are
    // taken up and only "a" is left.
    QTest::newRow("binary count beyond the end") << rtfOf("a{\\pict\\pngblip\\bin99 xy}b") << "a";
    // \dibitmap0 is a kind the reader does not keep, so the group reads as nothing.
    QTest::newRow("kind not kept") << rtfOf("a{\\pict\\dibitmap0\\picw1\\pich1 0102}b") << "ab";
    QTest::newRow("no data") << rtfOf("a{\\pict\\pngblip\\picw1\\pich1}b") << "ab";
    // There are no closing braces at all; the reader keeps the "a" read before the cut.
    QTest::newRow("cut short") << QByteArray("{\\rtf1 a{\\pict\\pngblip 8950") << "a";
    // A barcode field without data falls back to its \fldrslt text like any other field, giving
    // "arb".
    QTest::newRow("barcode field without data")
        << rtfOf("a{\\field{\\*\\fldinst DISPLAYBARCODE}{\\fldrslt r}}b") << "arb";
}

void TestRtfObjects::damagedPicturesKeepTheText() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const RichText read = readRtf(rtf);
    // Each row must keep its text and read no object at all.
    QCOMPARE(textOf(read), text);
    QVERIFY(objectsOf(read).isEmpty());
}

// HYPERLINK is not a barcode instruction, so only its result text shows and no object is made.
void TestRtfObjects::ordinaryFieldsShowTheirResult() {
    const RichText read =
        readRtf(rtfOf("{\\field{\\*\\fldinst HYPERLINK \"https://x\"}{\\fldrslt {\\ul link}}} after"));
    QCOMPARE(read.toPlainText(), QStringLiteral("link after"));
    QVERIFY(objectsOf(read).isEmpty());
}

void TestRtfObjects::pictureSizes_data() {
    QTest::addColumn<PictureData>("picture");
    QTest::addColumn<QSizeF>("twips");
    // Goal sizes are used as they are.
    QTest::newRow("goal") << png(40, 40, 720, 360) << QSizeF(720, 360);
    PictureData scaled = png(40, 40, 720, 360);
    scaled.scaleX = 50;
    scaled.scaleY = 300;
    // Goal sizes are multiplied by the scale percents: 720 × 50 / 100 = 360 wide and 360 × 300 /
    // 100 = 1080 high.
    QTest::newRow("goal scaled") << scaled << QSizeF(360, 1080);
    // Without goal sizes, pixels are taken at 96 per inch against 1440 twips per inch, so 96 px
    // gives 1440 and 48 px gives 720.
    QTest::newRow("pixels at 96 per inch without a goal") << png(96, 48, 0, 0) << QSizeF(1440, 720);
    PictureData metafile = png(2540, 1270, 0, 0);
    metafile.kind = PictureData::Kind::WindowsMetafile;
    // 2540 hundredths of a millimetre is 25.4 mm, one inch, or 1440 twips; 1270 gives 720.
    QTest::newRow("metafile in hundredths of a millimetre") << metafile << QSizeF(1440, 720);
    // With every size zero, the result is still one twip each way, never an empty size.
    QTest::newRow("nothing known is still a twip") << png(0, 0, 0, 0) << QSizeF(1, 1);
}

void TestRtfObjects::pictureSizes() {
    QFETCH(PictureData, picture);
    QFETCH(QSizeF, twips);
    QCOMPARE(picture.sizeTwips(), twips);
}

// A document cut anywhere reads without crashing and keeps the text before the cut.
void TestRtfObjects::everyPrefixReads() {
    // The document holds raw \bin4 bytes inside a shape picture and a barcode field whose result
    // is a picture. Cuts therefore fall inside binary data, hex data and field instructions.
    const QByteArray rtf = rtfOf(
        "ab{\\*\\shppict{\\pict\\pngblip\\bin4 \x01\x02\x03\x04}}{\\field{\\*\\fldinst DISPLAYBARCODE "
        "\"1\" QR}{\\fldrslt {\\pict\\pngblip 0102}}}cd");
    // n runs from 0 up to and including the full size, so both the empty document and the whole
    // one are read. Every read must give at least one paragraph.
    for (qsizetype n = 0; n <= rtf.size(); ++n) {
        const RichText read = readRtf(rtf.left(n));
        QVERIFY(!read.paragraphs.isEmpty());
        // The header "{\rtf1\ansi " is 12 bytes, so 14 bytes is the first prefix that holds both
        // "a" and "b".
        if (n >= 14)
            QVERIFY2(textOf(read).startsWith(QLatin1String("ab")), qPrintable(QString::number(n)));
    }
}

// Reading and writing RTF needs no widgets, so these tests run under a core application without a
// GUI.
QTEST_GUILESS_MAIN(TestRtfObjects)
#include "tst_rtfobjects.moc"
