// Inside the installed files: the MIME type recognises every document the program writes, by
// its content as well as its name; the theme icons are the window's own icon; the desktop entry
// names the installed icon, MIME type and executable.

#include "app/ApplicationIcon.h"
#include "app/Icons.h"
#include "platform/Identity.h"
#include "richtext/RichText.h"
#include "richtext/RtfStorage.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every installed path below is built by appending a relative path to this prefix, so the prefix
// itself ends in a slash.
const QString kPrefix = QStringLiteral(QM_INSTALL_TEST_PREFIX "/");
const QString kAppId = QStringLiteral(QM_APP_ID);
const QString kMimeType = QStringLiteral("application/x-quillmark-page");

// An unreadable or missing file gives an empty array, so a file that was not installed shows up as
// a failed comparison.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a key in the desktop entry's main group.
QString desktopValue(const QString &key) {
    // The desktop entry is read again on each call and split on newlines only.
    const QList<QByteArray> lines =
        readAll(kPrefix + QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"))
            .split('\n');
    // The '=' is part of the match, so a key such as "Icon" does not match a line "IconName=". The
    // first matching line in the file wins.
    for (const QByteArray &line : lines) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    // An absent key or an unreadable file gives an empty string, which fails every comparison that
    // uses this helper.
    return {};
}
}  // namespace

class InstalledFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot. If the type were unknown, each later MIME comparison
    // would fail for this one reason, so it is checked here first.
    void initTestCase() {
        SetApplicationIdentity();
        QVERIFY2(QMimeDatabase().mimeTypeForName(kMimeType).isValid(), "the installed MIME type is known");
    }

    // Every layout of the shipped catalogue, its page empty and filled, under a name that says
    // nothing: the first bytes alone give the type.
    void everyWrittenDocumentIsRecognisedByContent() {
        QTemporaryDir dir;
        PageModel page;
        // The catalogue is read from the installed copy. Pinning the count means a shorter
        // catalogue cannot pass by checking fewer layouts.
        LoadLLOFile(page, kPrefix + QStringLiteral("share/quillmark/QMKML.LLO"));
        QCOMPARE(page.LayoutCount(), 62);
        const QMimeDatabase mime;
        int checked = 0;
        for (const TLabelLayoutRecord &layout : page.LayoutCatalogue()) {
            for (const bool filled : {false, true}) {
                // Cleared on each pass so that the filled pass of one layout leaves no text in the
                // empty pass of the next.
                page.ClearAllLabels();
                page.ApplyLayout(layout.Description, false);
                if (filled) {
                    // Labels are numbered from 1 to LabelsPerPage inclusive.
                    for (int n = 1; n <= page.LabelsPerPage(); ++n)
                        page.LabelStorage(n)->setRtfText(
                            RichText::fromPlainText(QStringLiteral("Label %1").arg(n)));
                }
                // The names page0, page1, … have no extension, so nothing but content can identify
                // them. The counter also keeps names unique: two files per layout, 124 for 62
                // layouts.
                const QString path = dir.filePath(QStringLiteral("page%1").arg(checked++));
                page.SaveToFile(path);
                QCOMPARE(mime.mimeTypeForFile(path, QMimeDatabase::MatchContent).name(), kMimeType);
            }
        }
    }

    // Columns: the file name, the bytes written, and whether the default name-plus-content match
    // must give the program's type.
    void namesAndOtherContent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ours");
        // The content "x" carries no header, so the extension alone decides. The upper-case row
        // shows that the glob match ignores case.
        QTest::newRow("upper-case extension") << "PAGE.QMK" << QByteArray("x") << true;
        QTest::newRow("lower-case extension") << "page.qmk" << QByteArray("x") << true;
        QTest::newRow("plain text") << "notes" << QByteArray("a plain note\n") << false;
        // A document with another header is read by the program but never written by it.
        QTest::newRow("header 1, 34") << "other" << QByteArray::fromHex("01020102220001") << false;
    }
    void namesAndOtherContent() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, ours);
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The default match mode looks at both the name and the content, unlike the MatchContent
        // check above.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName()).name() == kMimeType, ours);
    }

    void themeIconsAreTheWindowIcon_data() {
        QTest::addColumn<int>("size");
        // One row per theme size, named like "48px".
        for (const int size : ApplicationIcon::kThemeSizes)
            QTest::addRow("%dpx", size) << size;
    }
    void themeIconsAreTheWindowIcon() {
        QFETCH(int, size);
        const QImage installed(kPrefix + QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) +
                               kAppId + QStringLiteral(".png"));
        // A missing PNG loads as a null image of size 0×0, so it fails here before the pixels are
        // compared.
        QCOMPARE(installed.size(), QSize(size, size));
        const QImage window = Icons::application().pixmap(QSize(size, size)).toImage();
        // Both images are converted to one format, so the comparison is of pixel values and not of
        // how they are stored.
        QCOMPARE(installed.convertToFormat(QImage::Format_ARGB32),
                 window.convertToFormat(QImage::Format_ARGB32));
    }

    void scalableIconIsTheSameDrawing() {
        const QByteArray svg = readAll(kPrefix + QStringLiteral("share/icons/hicolor/scalable/apps/") +
                                       kAppId + QStringLiteral(".svg"));
        // Byte-for-byte equality with the drawing built into the program, not just an equivalent
        // picture.
        QCOMPARE(svg, ApplicationIcon::svg());
        QVERIFY(svg.contains("viewBox=\"0 0 18 18\""));
        QCOMPARE(svg.count("<rect "), 5);  // the sheet and its four labels
    }

    void desktopEntryNamesWhatIsInstalled() {
        QCOMPARE(desktopValue(QStringLiteral("Icon")), kAppId);
        // The desktop entry's MimeType is a list in which each entry ends in ';', so a single type
        // is written with a trailing semicolon.
        QCOMPARE(desktopValue(QStringLiteral("MimeType")), kMimeType + u';');
        // "%f" asks the launcher for one file path per invocation.
        QCOMPARE(desktopValue(QStringLiteral("Exec")), QStringLiteral("quillmark %f"));
        QVERIFY(QFileInfo(kPrefix + QStringLiteral("bin/quillmark")).isExecutable());
        // The metainfo must name the same desktop file and the same MIME type, tying all three
        // installed files to one id.
        const QByteArray metainfo =
            readAll(kPrefix + QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"));
        QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">" + kAppId.toUtf8() +
                                  ".desktop</launchable>"));
        QVERIFY(metainfo.contains("<mediatype>" + kMimeType.toUtf8() + "</mediatype>"));
    }
};

QTEST_MAIN(InstalledFilesTest)
#include "tst_installedfiles.moc"
