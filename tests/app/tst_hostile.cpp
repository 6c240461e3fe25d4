// Damaged and hostile input met through the real window: a document that brought the program
// down while it was reopened at start-up, files that are not regular files, saves that fail.

#include "AppFixture.h"

#include "TestLayouts.h"
#include "platform/MRUFileList.h"
#include "platform/ProfileFile.h"
#include "sheet/LayoutCatalogue.h"

#include <climits>

#include <sys/stat.h>

namespace {
const QString kUnreadableEnd = QStringLiteral(". Possibly ") + QChar(13) +
                               QStringLiteral("corrupted, possibly not a File Folder Label file");

// A page on the first catalogue layout with text in label 1, saved at path.
void writeDocument(AppFixture &app, const QString &path, const QString &text = QStringLiteral("kept")) {
    PageModel page;
    LoadLLOFile(page, app.folder + QStringLiteral("QMKML.LLO"));
    page.ApplyLayout(page.LayoutCatalogue().first().Description, false);
    page.LabelStorage(1)->setRtfText(RichText::fromPlainText(text));
    page.SaveToFile(path);
}

void writeIni(AppFixture &app, const QByteArray &content) {
    QFile ini(app.folder + QStringLiteral("QMKML.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(content);
}
}  // namespace

class HostileTest : public QObject {
    Q_OBJECT
private slots:
    void unfinishedReopenIsNotRepeated();
    void normalReopenLeavesNoMark();
    void fifoNamedLikeADocumentIsRefused();
    void extremeWritableAreaOpensAndEdits_data();
    void extremeWritableAreaOpensAndEdits();
};

// The settings still name the document being reopened: the last start ended while opening it
// (killed in a hang, or crashed). This start does not try again and says why; the next one
// reopens it as usual.
void HostileTest::unfinishedReopenIsNotRepeated() {
    AppFixture app;
    const QString path = app.folder + QStringLiteral("page.QMK");
    writeDocument(app, path);
    writeIni(app, "[MRU]\nF0=" + path.toUtf8() + "\n[Startup]\nReopening=" + path.toUtf8() + "\n");
    TMainForm &form = app.start();
    QVERIFY(form.CurrentFileName.isEmpty());
    QVERIFY(form.QuillmarkPanel->isHidden());
    QCOMPARE(app.script.boxes.size(), 1);
    QVERIFY2(app.script.boxes.first().text.contains(path), qPrintable(app.script.boxes.first().text));
    QVERIFY(app.script.boxes.first().text.contains(QStringLiteral("not opened automatically")));
    QVERIFY(!ProfileFile(IniFileName()).sectionExists(QStringLiteral("Startup")));
    QCOMPARE(form.RecentFiles->Items(), QStringList{path});  // still offered in the menu

    app.form.reset();
    app.script.boxes.clear();
    TMainForm &again = app.start();
    QCOMPARE(again.CurrentFileName, path);
    QCOMPARE(app.labelText(1), QStringLiteral("kept"));
    QVERIFY(app.script.boxes.isEmpty());
}

void HostileTest::normalReopenLeavesNoMark() {
    AppFixture app;
    const QString path = app.folder + QStringLiteral("page.QMK");
    writeDocument(app, path);
    writeIni(app, "[MRU]\nF0=" + path.toUtf8() + "\n");
    TMainForm &form = app.start();
    QCOMPARE(form.CurrentFileName, path);
    QVERIFY(!ProfileFile(IniFileName()).sectionExists(QStringLiteral("Startup")));
}

// Opening a FIFO blocked the program for good. It is refused with the usual message at once,
// and the page on screen stays.
void HostileTest::fifoNamedLikeADocumentIsRefused() {
    AppFixture app;
    TMainForm &form = app.start();
    const QString page = app.folder + QStringLiteral("page.QMK");
    writeDocument(app, page);
    app.script.openNames = {page};
    form.Open1Click();
    QCOMPARE(form.CurrentFileName, page);
    const QString fifo = app.folder + QStringLiteral("x.QMK");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    app.script.openNames = {fifo};
    app.script.boxes.clear();
    form.Open1Click();
    QCOMPARE(app.script.boxes.size(), 1);
    QVERIFY(
        app.script.boxes.first().text.startsWith(QStringLiteral("Unable to open ") + fifo + kUnreadableEnd));
}

// A document's layout may hold any 32-bit values. The writable area's size is computed without
// overflow (it wrapped to a negative height, so nothing could be typed) and kept within what the
// text layout can place.
void HostileTest::extremeWritableAreaOpensAndEdits_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("from the smallest to the largest integer") << INT_MIN << INT_MAX << INT_MIN << INT_MAX;
    QTest::newRow("from the largest to the smallest integer") << INT_MAX << INT_MIN << INT_MAX << INT_MIN;
}
void HostileTest::extremeWritableAreaOpensAndEdits() {
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, left);
    QFETCH(int, right);
    AppFixture app;
    TMainForm &form = app.start();
    const QString path = app.folder + QStringLiteral("extreme.QMK");
    {
        PageModel page;
        page.AddLayout(TestLayout::grid(2, 2)
                           .named("Extreme")
                           .label(4000, 2000)
                           .pitch(4000, 2000)
                           .margins(250, 500)
                           .page(8500, 11000)
                           .free(left, top, right, bottom));
        page.ApplyLayout("Extreme", false);
        page.SaveToFile(path);
    }
    form.OpenQuillmarkFile(path);
    QCOMPARE(form.CurrentFileName, path);
    const bool roomy = bottom > top;
    QCOMPARE(form.WPRichText1->pageWidthThou(), roomy ? TLabelLayoutRecord::kMaxWritableThou : 0);
    QCOMPARE(form.WPRichText1->pageHeightThou(),
             (roomy ? TLabelLayoutRecord::kMaxWritableThou : 0) - 1000 / 96);
    QVERIFY(form.EditorOpen);
    // The label's editor spans the clamped page; the keys go to it directly.
    form.WPRichText1->setFocus(Qt::OtherFocusReason);
    app.type(QStringLiteral("x"));
    // Without height nothing fits, but a first line that makes the label no taller is let in,
    // as for any overflowing label.
    QCOMPARE(app.labelText(1), QStringLiteral("x"));
}

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
