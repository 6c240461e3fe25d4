// Pictures and codes made by qmktool and printed to a PDF, checked as a scanner sees the page:
// the page rendered by poppler at 300 dots per inch and read by zbar's zbarimg (and dmtxread for
// Data Matrix, which zbar does not read), each code decoding to exactly its data; and pictures
// reaching the PDF as their own pixels, embedded once however many labels show them.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Layout name handed to qmktool new; the tests below take its page to hold 30 labels, numbered
// from 1.
const QString kLayout = QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)");

// Outcome of one finished process; status stays -1 when the process timed out or did not exit
// normally, so neither passes for success.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Starts the program, waits up to 60 seconds, then reads all of standard output and error as
// UTF-8; after a timeout both strings stay empty.
Run run(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    Run result;
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Run qmktool(const QStringList &args) {
    // QM_PROGRAM_DIR is a string macro joined to the literal at compile time, so the built qmktool
    // is run rather than one found on PATH.
    return run(QStringLiteral(QM_PROGRAM_DIR "/qmktool"), args);
}

// Looks the tool up on PATH and gives an empty string when it is absent, which initTestCase turns
// into a failure.
QString tool(const char *name) {
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The images a PDF draws, as poppler's pdfimages lists them: page, width, height, object number,
// x pixels per inch.
struct PdfImage {
    int page = 0;
    int width = 0;
    int height = 0;
    int object = 0;
    int ppi = 0;
    QString encoding;
};

// Runs pdfimages -list and skips its two header lines; each remaining line, split on runs of
// whitespace, gives page in field 0, width 3, height 4, encoding 8, object 10 and x-ppi 12. Lines
// with fewer than 13 fields, such as the trailing empty one, are dropped.
QList<PdfImage> pdfImages(const QString &pdf) {
    QList<PdfImage> images;
    const Run listed = run(tool("pdfimages"), {"-list", pdf});
    for (const QString &line : listed.out.split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 13)
            continue;
        images.append({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[10].toInt(), f[12].toInt(), f[8]});
    }
    return images;
}

// A 40 × 40 PNG with no resolution of its own.
QByteArray logoPng() {
    // Checkerboard of 5-pixel squares: a cell is coloured when x/5 + y/5 is odd, so pixel (5, 0)
    // is qRgb(30, 0, 200) and (0, 0) is white.
    QImage image(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, ((x / 5 + y / 5) % 2) ? qRgb(x * 6, 0, 200) : qRgb(255, 255, 255));
    // Zero dots per metre leaves the PNG without a resolution, so its printed size can come only
    // from the width given with --picture.
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class TestQmkToolCodes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void codesScan_data();
    void codesScan();
    void everyCodeReadOnce();
    void pictureAtItsOwnPixelsEmbeddedOnce();
    void showListsPicturesAndCodes();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir m_dir;
    // Filled once in initTestCase and shared by codesScan and everyCodeReadOnce, which only
    // compare against it.
    QStringList m_decoded;  // zbarimg's lines, "TYPE:data", and dmtxread's data
    // One per kCodes entry; everyCodeReadOnce compares the number of decoded lines against it.
    int m_codes = 0;
};

namespace {

struct CodeCase {
    const char *name;
    const char *type;
    const char *data;
    // For example the 12 digits 590123412345, weighted 1,3,1,3 and so on, sum to 83, so the check
    // digit is 10 − 3 = 7 and the reader reports 5901234123457.
    const char *decoded;  // as the reader reports it: check digits and start/stop added
};

// Data Matrix first: dmtxread reads only label 1's corner of the page, being slow on a whole one.
const CodeCase kCodes[] = {
    {"Data Matrix", "DATAMATRIX", "dm-1 \u00e9", "dm-1 \u00e9"},
    {"QR with non-ASCII text", "QR", "Gr\u00fc\u00dfe https://example.org/q/1",
     "QR-Code:Gr\u00fc\u00dfe https://example.org/q/1"},
    {"Code 128", "CODE128", "ABC-123", "CODE-128:ABC-123"},
    {"Code 39", "code39", "CODE-39", "CODE-39:CODE-39"},
    {"EAN-13 with its check digit", "EAN13", "4006381333931", "EAN-13:4006381333931"},
    {"EAN-13 gets its check digit", "EAN13", "590123412345", "EAN-13:5901234123457"},
    {"EAN-8", "EAN8", "9638507", "EAN-8:96385074"},
    {"UPC-A", "UPCA", "03600029145", "UPC-A:036000291452"},
    {"UPC-E", "UPCE", "0123456", "UPC-E:01234565"},
    {"ITF-14", "ITF14", "1234567890123", "I2/5:12345678901231"},
    {"Codabar with start and stop", "NW7", "A40156B", "Codabar:A40156B"},
    {"Codabar gets start and stop", "NW7", "1234", "Codabar:A1234A"},
};

}  // namespace

void TestQmkToolCodes::initTestCase() {
    for (const char *name : {"pdftoppm", "zbarimg", "dmtxread", "pdfimages"})
        if (tool(name).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/setup.sh").arg(QLatin1String(name))));
    // Every code on one page, one label each.
    const QString qmk = m_dir.filePath(QStringLiteral("codes.QMK"));
    // Labels are numbered in kCodes order from 1, so the Data Matrix lands on label 1, the corner
    // cropped for dmtxread below.
    QStringList args{"new", kLayout, qmk};
    int label = 1;
    for (const CodeCase &c : kCodes) {
        // Each option reads LABEL=TYPE:DATA, for example 1=DATAMATRIX:dm-1 é; the lowercase code39
        // entry must be accepted like the uppercase ones for the run to succeed.
        args << "--code"
             << QStringLiteral("%1=%2:%3").arg(label++).arg(QLatin1String(c.type), QString::fromUtf8(c.data));
        ++m_codes;
    }
    Run made = qmktool(args);
    QVERIFY2(made.status == 0, qPrintable(made.err));
    const QString pdf = m_dir.filePath(QStringLiteral("codes.pdf"));
    made = qmktool({"pdf", qmk, pdf, "--nudge", "0,0,0,0"});
    QVERIFY2(made.status == 0, qPrintable(made.err));
    const QString prefix = m_dir.filePath(QStringLiteral("page"));
    // -singlefile drops the page-number suffix, so pdftoppm writes exactly the prefix plus .png,
    // the name built next.
    QCOMPARE(run(tool("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile", pdf, prefix}).status, 0);
    const QString png = prefix + QStringLiteral(".png");
    // -q keeps the output to one TYPE:data line per code; UPC-A and UPC-E are switched on
    // explicitly so those codes can be reported under the names the UPC-A: and UPC-E: rows expect.
    const Run zbar = run(tool("zbarimg"), {"-q", "-Supca.enable=1", "-Supce.enable=1", png});
    const QString corner = m_dir.filePath(QStringLiteral("corner"));
    // The crop is in pixels at 300 dpi: 900 × 480 from the top left is 3 × 1.6 inches, enough for
    // label 1 alone.
    QCOMPARE(run(tool("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile", "-x", "0", "-y", "0", "-W",
                                    "900", "-H", "480", pdf, corner})
                 .status,
             0);
    // Data Matrix holds ISO 8859-1 unless told otherwise; dmtxread gives its bytes as they are.
    QProcess dmtx;
    // A QProcess of its own instead of run(), whose UTF-8 decoding would garble the Latin-1 bytes;
    // -N 1 stops after the first code found. Only finishing is checked, not the exit code.
    dmtx.start(tool("dmtxread"), {"-N", "1", corner + QStringLiteral(".png")});
    QVERIFY(dmtx.waitForFinished(60000));
    // Empty parts are skipped so the trailing newline adds no line that would upset the count in
    // everyCodeReadOnce.
    m_decoded = zbar.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    m_decoded +=
        QString::fromLatin1(dmtx.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestQmkToolCodes::codesScan_data() {
    QTest::addColumn<QString>("decoded");
    for (const CodeCase &c : kCodes)
        QTest::newRow(c.name) << QString::fromUtf8(c.decoded);
}

void TestQmkToolCodes::codesScan() {
    QFETCH(QString, decoded);
    // Exactly one match: none means the code was missed or misread, two means it was read twice;
    // on failure every decoded line is printed, joined by a bar.
    QVERIFY2(m_decoded.count(decoded) == 1, qPrintable(m_decoded.join(QLatin1String(" | "))));
}

// Nothing else was read: no code decoded twice or to something other than its data.
void TestQmkToolCodes::everyCodeReadOnce() {
    // CodesScan finds each of the m_codes expected lines once, so any further line would push the
    // size above m_codes.
    QCOMPARE(m_decoded.size(), m_codes);
}

// A 40-pixel PNG half an inch wide is 80 pixels per inch of paper; thirty labels of two copies
// draw one image object.
void TestQmkToolCodes::pictureAtItsOwnPixelsEmbeddedOnce() {
    const QString file = m_dir.filePath(QStringLiteral("logo.png"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(logoPng());
    out.close();
    const QString qmk = m_dir.filePath(QStringLiteral("logos.QMK"));
    QStringList args{"new", kLayout, qmk};
    // Labels 1 to 30, the whole page, each get the same file at 0.5 in wide.
    for (int n = 1; n <= 30; ++n)
        args << "--picture" << QStringLiteral("%1=%2,0.5in").arg(n).arg(file);
    Run made = qmktool(args);
    QVERIFY2(made.status == 0, qPrintable(made.err));
    const QString pdf = m_dir.filePath(QStringLiteral("logos.pdf"));
    // --copies 2 prints the page twice, so pdfimages lists 30 × 2 = 60 image draws.
    made = qmktool({"pdf", qmk, pdf, "--nudge", "0,0,0,0", "--copies", "2"});
    QVERIFY2(made.status == 0, qPrintable(made.err));
    const QList<PdfImage> images = pdfImages(pdf);
    QCOMPARE(images.size(), 60);
    for (const PdfImage &image : images) {
        QCOMPARE(image.width, 40);
        QCOMPARE(image.height, 40);
        // 40 pixels over 0.5 inch give 80, so together with the 40 × 40 size this shows the pixels
        // went in unscaled.
        QCOMPARE(image.ppi, 80);
        // The same object number on all 60 draws means one embedded image, reused by every label
        // on both pages.
        QCOMPARE(image.object, images.first().object);
        QCOMPARE(image.encoding, QStringLiteral("image"));  // compressed without loss, not JPEG
    }
}

void TestQmkToolCodes::showListsPicturesAndCodes() {
    const QString file = m_dir.filePath(QStringLiteral("logo2.png"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(logoPng());
    out.close();
    const QString qmk = m_dir.filePath(QStringLiteral("show.QMK"));
    // 12.7 mm is half an inch, so show reports 0.50 × 0.50 in for the square picture; the code
    // type given as lowercase qr is shown as QR.
    const Run made =
        qmktool({"new", kLayout, qmk, "--text", "1=Return to", "--picture",
                 QStringLiteral("1=%1,12.7mm").arg(file), "--code", "2=qr:https://example.org/q/1"});
    QVERIFY2(made.status == 0, qPrintable(made.err));
    const Run shown = qmktool({"show", qmk});
    QCOMPARE(shown.status, 0);
    const QStringList lines = shown.out.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("Label 1: Return to")), qPrintable(shown.out));
    // The picture line is tab-indented under its label's text line.
    QVERIFY(lines.contains(QStringLiteral("\t[picture 40 \u00d7 40 PNG, 0.50 \u00d7 0.50 in]")));
    QVERIFY(lines.contains(QStringLiteral("Label 2: [QR: https://example.org/q/1]")));
}

void TestQmkToolCodes::refusals_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    // The given check digit 2 is wrong; the message offers the full number with the correct digit
    // 1.
    QTest::newRow("check digit wrong") << QStringList{"--code", "1=EAN13:4006381333932"}
                                       << "qmktool: Label 1: EAN-13 needs 12 or 13 digits; the 13th is a "
                                          "check digit: 4006381333931\n";
    QTest::newRow("letters in an EAN") << QStringList{"--code", "1=EAN8:ABC"}
                                       << "qmktool: Label 1: EAN-8 needs 7 or 8 digits; the 8th is a check "
                                          "digit.\n";
    QTest::newRow("unknown type") << QStringList{"--code", "1=PDF417:x"}
                                  << "qmktool: Label 1: \"PDF417\" is not a code type; the types are QR, "
                                     "DATAMATRIX, CODE128, CODE39, EAN13, EAN8, UPCA, UPCE, ITF14, NW7.\n";
    QTest::newRow("over the capacity") << QStringList{"--code", "1=QR:" + QString(3000, QLatin1Char('a'))}
                                       << "qmktool: Label 1: QR Code cannot hold this data: Input too long "
                                          "for selected error correction level\n";
    // QM_SOURCE_DIR is joined at compile time into both the argument and the expected message;
    // CMakeLists.txt serves as a file that exists but is no picture.
    QTest::newRow("not a picture") << QStringList{"--picture", "1=" QM_SOURCE_DIR "/CMakeLists.txt"}
                                   << "qmktool: " QM_SOURCE_DIR
                                      "/CMakeLists.txt: The file is not a picture this program reads.\n";
}

void TestQmkToolCodes::refusals() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const QString qmk = m_dir.filePath(QStringLiteral("refused.QMK"));
    const Run made = qmktool(QStringList{"new", kLayout, qmk} + options);
    // Every refusal exits with status 1 and exactly the expected stderr, and leaves no QMK file,
    // so all rows can reuse the same path.
    QCOMPARE(made.status, 1);
    QCOMPARE(made.err, message);
    QVERIFY(!QFile::exists(qmk));
}

QTEST_GUILESS_MAIN(TestQmkToolCodes)
#include "tst_qmktool_codes.moc"
