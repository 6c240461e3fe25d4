// Pictures and codes in the one label layout: a picture is a large character on its line
// (bottom on the baseline), so alignment and line breaks apply to it unchanged; metafiles are
// grey boxes; a picture in a word processor's shape form (\shppict) reaches a PDF as its own
// pixels.

#include "richtext/LabelObjectPainter.h"
#include "richtext/LabelTextLayout.h"
#include "richtext/RichTextDocument.h"
#include "richtext/Rtf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray solidPng(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

PictureData picture(const QByteArray &bytes, int widthPx, int heightPx, int widthTwips, int heightTwips) {
    PictureData p;
    p.bytes = bytes;
    p.widthPx = widthPx;
    p.heightPx = heightPx;
    p.goalWidth = widthTwips;
    p.goalHeight = heightTwips;
    return p;
}

CharFormat arial10() {
    CharFormat f;
    f.family = QStringLiteral("Arial");
    f.halfPoints = 20;
    return f;
}

RichText line(QList<TextRun> runs, ParagraphAlignment alignment = ParagraphAlignment::Left) {
    RichText text;
    text.paragraphs.first().runs = std::move(runs);
    text.paragraphs.first().alignment = alignment;
    text.paragraphs.first().markFormat = arial10();
    return text;
}

// The label painted white at 100 dots per inch, 3 by 2 inches.
QImage painted(const RichText &text, int widthThou = 3000) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    LabelTextLayout layout(text, widthThou);
    QPainter painter(&image);
    layout.paint(painter, image.rect(), 100);
    return image;
}

// First and last columns of row y darker than half grey; -1 when none.
std::pair<int, int> darkSpan(const QImage &image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

}  // namespace

class TestLabelObjects : public QObject {
    Q_OBJECT
private slots:
    void pictureStandsOnTheBaseline();
    void alignmentMovesPictures_data();
    void alignmentMovesPictures();
    void picturesBreakLines();
    void metafileIsAGreyBox();
    void editorDocumentKeepsObjects();
    void shapePictureReachesThePdf();
};

// A half-inch picture after 10-point text: the line is the picture's height plus the font's
// descent below the baseline, and the picture's bottom is on the baseline.
void TestLabelObjects::pictureStandsOnTheBaseline() {
    const RichText text =
        line({TextRun{QStringLiteral("ab"), arial10()},
              TextRun{arial10(), LabelObject{picture(solidPng(4, 4, 0xff000000), 4, 4, 720, 720)}}});
    LabelTextLayout layout(text, 3000);
    QVERIFY2(layout.heightThou() > 500 && layout.heightThou() < 560,
             qPrintable(QString::number(layout.heightThou())));
    const QImage image = painted(text);
    // Black from the top of the line down to the baseline, 50 rows.
    QCOMPARE(darkSpan(image, 1).first >= 0, true);
    QCOMPARE(darkSpan(image, 48).first >= 0, true);
    QCOMPARE(darkSpan(image, 53).first, -1);
}

void TestLabelObjects::alignmentMovesPictures_data() {
    QTest::addColumn<ParagraphAlignment>("alignment");
    QTest::addColumn<int>("left");
    QTest::newRow("left") << ParagraphAlignment::Left << 0;
    QTest::newRow("centre") << ParagraphAlignment::Center << 100;
    QTest::newRow("right") << ParagraphAlignment::Right << 200;
}

// A one-inch picture in a three-inch line.
void TestLabelObjects::alignmentMovesPictures() {
    QFETCH(ParagraphAlignment, alignment);
    QFETCH(int, left);
    const RichText text = line(
        {TextRun{arial10(), LabelObject{picture(solidPng(2, 2, 0xff000000), 2, 2, 1440, 720)}}}, alignment);
    const auto [first, last] = darkSpan(painted(text), 20);
    QVERIFY2(qAbs(first - left) <= 1 && qAbs(last - (left + 99)) <= 1,
             qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
}

// Two 1.5-inch pictures do not share a two-inch line.
void TestLabelObjects::picturesBreakLines() {
    const LabelObject wide{picture(solidPng(2, 2, 0xff000000), 2, 2, 2160, 720)};
    const RichText text = line({TextRun{arial10(), wide}, TextRun{arial10(), wide}});
    LabelTextLayout layout(text, 2000);
    QVERIFY2(layout.heightThou() >= 950, qPrintable(QString::number(layout.heightThou())));  // two lines
    LabelTextLayout wider(text, 3000);
    QVERIFY2(wider.heightThou() < 1000, qPrintable(QString::number(wider.heightThou())));
}

void TestLabelObjects::metafileIsAGreyBox() {
    PictureData metafile = picture(QByteArray::fromHex("0100090000"), 2540, 1270, 0, 0);
    metafile.kind = PictureData::Kind::WindowsMetafile;
    const QImage image = painted(line({TextRun{arial10(), LabelObject{metafile}}}));
    const QRgb inside = image.pixel(50, 25);
    QVERIFY2(qGray(inside) > 150 && qGray(inside) < 250, qPrintable(QString::number(qGray(inside))));
    QCOMPARE(image.pixel(150, 25), qRgb(255, 255, 255));
}

// Through a label document and back (as the editor holds the text), objects stay whole and
// in place, equal neighbours included.
void TestLabelObjects::editorDocumentKeepsObjects() {
    const LabelObject logo{picture(solidPng(2, 2, 0xff000000), 2, 2, 300, 300)};
    CodeField qr;
    qr.type = QStringLiteral("QR");
    qr.data = QStringLiteral("x");
    const RichText text =
        line({TextRun{QStringLiteral("a"), arial10()}, TextRun{arial10(), logo}, TextRun{arial10(), logo},
              TextRun{arial10(), LabelObject{qr}}, TextRun{QStringLiteral("b"), arial10()}});
    LabelTextLayout layout(text, 3000);
    QCOMPARE(richTextFromDocument(layout.document()), text);
}

// A picture as a word processor writes it (its shape form, with a metafile copy for old readers)
// is in the PDF once, at its own 60 × 30 pixels.
void TestLabelObjects::shapePictureReachesThePdf() {
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        QFAIL("pdfimages is missing: run scripts/setup.sh");
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\pard\\plain\\f0\\fs24 Logo "
        "{\\*\\shppict{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
        "\\picw1058\\pich529\\picwgoal600\\pichgoal300\\pngblip\n" +
        solidPng(60, 30, 0xff2040c0).toHex() +
        "}}{\\nonshppict{\\pict\\picscalex100\\picscaley100\\picw1058\\pich529\\picwgoal600\\pichgoal300"
        "\\wmetafile8\n0100090000}}\\par}";
    const RichText text = readRtf(rtf);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("shape.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        QPainter painter(&writer);
        LabelTextLayout layout(text, 3000);
        layout.paint(painter, QRect(1200, 1200, 3600, 1200), 1200);
    }
    QProcess list;
    list.start(pdfimages, {"-list", pdf});
    QVERIFY(list.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);  // two heading lines and one image
    const QStringList f = lines[2].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QCOMPARE(f.value(3), QStringLiteral("60"));
    QCOMPARE(f.value(4), QStringLiteral("30"));
    QCOMPARE(f.value(12), QStringLiteral("144"));  // 60 pixels on 600 twips: 144 per inch
}

QTEST_MAIN(TestLabelObjects)
#include "tst_labelobjects.moc"
