// The page document file: its bytes, reading it back, refusing damaged files without changing
// the page, and saving without ever losing the previous file.
#include "platform/WholeFileWriter.h"
#include "richtext/RtfStorage.h"
#include "sheet/Filer.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"

#include "LayoutListBytes.h"
#include "WriteFailures.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>

namespace {

// Turns spaced hex into bytes; QByteArray::fromHex skips the spaces, so byte tables below can be
// written in readable groups.
QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Six bytes that open every document saved here; the loader also accepts other values in them (see
// anyHeaderIntegersAreRead).
const QByteArray kHeader = hex("01 02 01 02 21 00");
// What a label with no text is saved as, 23 bytes in all (1 + 4 + 1 + 13 + 4); thirty of them
// follow the header and layout list in a 30-up document.
const QByteArray kEmptyLabel =
    hex("01") + QByteArray("TPF0") + hex("0D") + "TWPRtfStorage" + hex("00 00 00 00");

// A layout whose integers all fit one byte and whose name has 12 characters.
TLabelLayoutRecord smallLayout(int across = 3, int down = 10) {
    // The loop gives each integer a different value (100, 91, 82, ...), so a field read into the
    // wrong slot shows up; across and down then overwrite two of them.
    TLabelLayoutRecord r;
    r.Description = "Small thirty";
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        r.integer(i) = 100 - i * 9;
    r.NumberAcross = across;
    r.NumberDown = down;
    return r;
}

// Builds the saved form of a label: with null data it is exactly kEmptyLabel; otherwise the data
// property goes between the empty label's first 20 bytes and its last three.
QByteArray labelList(const QByteArray &data) {
    if (data.isNull())
        return kEmptyLabel;
    QByteArray list = kEmptyLabel.chopped(3);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FilerWriter writer(buffer);
    writer.writeShortName("RtfText.Data");
    writer.writeBinary(data);
    return list + buffer.data() + hex("00 00 00");
}

// Adds the layout to the page's catalogue and applies it by name; the page then has NumberAcross ×
// NumberDown empty labels.
void setUpPage(PageModel &page, const TLabelLayoutRecord &layout) {
    page.AddLayout(layout);
    page.ApplyLayout(layout.Description, false);
}

// The whole document as saveTo writes it, used as the expected bytes wherever a file on disk is
// compared.
QByteArray saved(const PageModel &page) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    page.saveTo(buffer);
    return buffer.data();
}

// Empty string on success, so QCOMPARE against QString() asserts the load worked; any other
// exception type escapes and fails the test.
QString loadError(PageModel &page, const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        page.loadFrom(buffer);
    } catch (const FilerError &error) {
        return error.message();
    }
    return QString();
}

// Two paragraphs with different alignment, size, family, colour, bold and italic, and a non-ASCII
// letter, so a round trip shows whether each format attribute and UTF-8 text survive.
RichText formatted() {
    RichText text;
    text.paragraphs.clear();
    Paragraph first;
    first.alignment = ParagraphAlignment::Center;
    CharFormat bold;
    bold.bold = true;
    bold.halfPoints = 28;
    first.runs.append(TextRun{"Ms J. Doe", bold});
    first.markFormat = bold;
    Paragraph second;
    CharFormat red;
    red.family = "Times New Roman";
    red.color = 0xffc00000;
    red.italic = true;
    second.runs.append(TextRun{QString::fromUtf8("12 Rue de l'\xc3\x89glise"), red});
    second.markFormat = red;
    text.paragraphs = {first, second};
    return text;
}

// An unreadable or missing file yields an empty array rather than failing here.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A QVERIFY failure here returns only from this helper, so the calling test goes on and fails
// later.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Like loadError: empty on success, the FilerError text on failure.
QString saveError(const PageModel &page, const QString &path) {
    try {
        page.SaveToFile(path);
    } catch (const FilerError &error) {
        return error.message();
    }
    return QString();
}

// lstat describes a link itself, not what it points to; on failure the zeroed struct is returned.
struct stat fileStatus(const QString &path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// While alive, a root test run acts as the user `uid`, giving up its power to write anywhere.
class ActingAs {
public:
    // m_acting is true only for a root run whose seteuid succeeded; a non-root run never changes
    // identity.
    explicit ActingAs(uid_t uid) : m_root(::geteuid() == 0) { m_acting = m_root && ::seteuid(uid) == 0; }
    // Gives root back only when it was given up, so a failed seteuid leaves nothing to undo.
    ~ActingAs() {
        if (m_acting)
            (void)::seteuid(0);
    }
    // False when running as root and the user cannot be taken on.
    bool ok() const { return !m_root || m_acting; }

private:
    // Whether the effective user was root when the object was made.
    bool m_root;
    bool m_acting = false;
};

}  // namespace

class TestPageDocument : public QObject {
    Q_OBJECT
private slots:
    void thirtyEmptyLabelsAre756Bytes();
    void labelWithTextTakes41PlusData();
    void layoutFieldOrderIsPinned();
    void textDeletedToOneEmptyParagraphIsNotStored();
    void roundTripKeepsLayoutAndTexts();
    void anyHeaderIntegersAreRead_data();
    void anyHeaderIntegersAreRead();
    void bytesAfterTheLastLabelAreIgnored();
    void loadingNeverConsultsTheCatalogue();
    void damagedDocumentsFail_data();
    void damagedDocumentsFail();
    void failedLoadLeavesThePageUsable();
    void missingFileNamesThePath();
    void onlyRegularFilesOfSaneSizeAreRead_data();
    void onlyRegularFilesOfSaneSizeAreRead();
    void saveThroughFileRoundTrips();
    void failedWriteKeepsThePreviousFile();
    void uncreatableTargetsFail_data();
    void uncreatableTargetsFail();
    void savesInPlaceWhenNoTemporaryFileCanBeMade();
    void failedInPlaceSavePutsThePreviousBytesBack_data();
    void failedInPlaceSavePutsThePreviousBytesBack();
    void readOnlyFolderWithWritableDocument();
    void linkIsSavedThroughToItsTarget_data();
    void linkIsSavedThroughToItsTarget();
    void existingFileKeepsOwnerAndPermissions_data();
    void existingFileKeepsOwnerAndPermissions();
};

// 756 = 6 header bytes + 60 bytes of layout list + 30 × 23 bytes of empty labels.
void TestPageDocument::thirtyEmptyLabelsAre756Bytes() {
    PageModel page;
    setUpPage(page, smallLayout());
    const QByteArray bytes = saved(page);
    QCOMPARE(bytes.size(), 756);
    QCOMPARE(kEmptyLabel.size(), 23);
    QCOMPARE(bytes.toHex(' '),
             (kHeader + layoutListBytes(smallLayout()) + kEmptyLabel.repeated(30)).toHex(' '));
}

// On a 1 × 1 sheet the single label starts at byte 66, after the 6-byte header and 60-byte layout
// list.
void TestPageDocument::labelWithTextTakes41PlusData() {
    PageModel page;
    setUpPage(page, smallLayout(1, 1));
    page.LabelStorage(1)->setRtfText(RichText::fromPlainText("Hello"));
    const QByteArray data = page.LabelStorage(1)->data();
    // The stored data is RTF text ending in four zero bytes; both ends are checked before the
    // byte-for-byte comparison.
    QVERIFY(data.startsWith("{\\rtf1"));
    QVERIFY(data.endsWith(QByteArray(4, '\0')));
    const QByteArray bytes = saved(page);
    const QByteArray label = bytes.mid(6 + 60);
    QCOMPARE(label.size(), 41 + data.size());
    QCOMPARE(label.toHex(' '), labelList(data).toHex(' '));
}

void TestPageDocument::layoutFieldOrderIsPinned() {
    // A whole document written by hand: header, the layout with 22 different integers, and the
    // two empty labels of its 2 x 1 sheet.
    const QByteArray document = kHeader + pinnedLayoutListBytes() + kEmptyLabel.repeated(2);
    PageModel page;
    QCOMPARE(loadError(page, document), QString());
    QM_VERIFY_PINNED_LAYOUT(page.CurrentLayout());
    QCOMPARE(page.LabelsPerPage(), 2);
    // Saving must reproduce the hand-written bytes exactly, which pins the order of the 22
    // integers in both reading and writing.
    QCOMPARE(saved(page).toHex(' '), document.toHex(' '));
}

void TestPageDocument::textDeletedToOneEmptyParagraphIsNotStored() {
    PageModel page;
    setUpPage(page, smallLayout(1, 1));
    page.LabelStorage(1)->setRtfText(RichText::fromPlainText("gone soon"));
    RichText empty;
    // A bold mark on the one empty paragraph is the only content, and the saved label must still
    // be the plain 23-byte empty record at offset 66.
    empty.paragraphs.first().markFormat.bold = true;  // formatting alone is no text
    page.LabelStorage(1)->setRtfText(empty);
    QCOMPARE(saved(page).mid(66), kEmptyLabel);
}

void TestPageDocument::roundTripKeepsLayoutAndTexts() {
    TLabelLayoutRecord layout = smallLayout(2, 3);
    // Non-ASCII single bytes in the name check that the description is kept byte for byte.
    layout.Description = "R\xe9serv\xe9 fields \x80";
    layout.Reserved16 = -40000;
    layout.Reserved18 = 127;
    layout.Reserved21 = 2147483647;
    layout.Reserved22 = -2147483647 - 1;
    layout.StripeStyle = 9;
    layout.PageWidth = 8268;
    PageModel page;
    setUpPage(page, layout);
    page.LabelStorage(1)->setRtfText(formatted());
    // A 300-character line plus a second line in label 4; labels 2, 3, 5 and 6 of the 2 × 3 sheet
    // stay empty.
    page.LabelStorage(4)->setRtfText(RichText::fromPlainText(QString(300, 'w') + "\nsecond line"));
    const QByteArray bytes = saved(page);

    PageModel back;
    QCOMPARE(loadError(back, bytes), QString());
    QVERIFY(back.CurrentLayout() == layout);
    QCOMPARE(back.LabelsPerPage(), 6);
    for (int n = 1; n <= 6; ++n) {
        QCOMPARE(back.LabelStorage(n)->RtfText().toPlainText(),
                 page.LabelStorage(n)->RtfText().toPlainText());
        QCOMPARE(back.LabelStorage(n)->data(), page.LabelStorage(n)->data());
    }
    const RichText &text = back.LabelStorage(1)->RtfText();
    QCOMPARE(text.paragraphs.size(), 2);
    QCOMPARE(text.paragraphs[0].alignment, ParagraphAlignment::Center);
    QVERIFY(text.paragraphs[0].runs.first().format.bold);
    QCOMPARE(text.paragraphs[0].runs.first().format.halfPoints, 28);
    QCOMPARE(text.paragraphs[1].runs.first().format.family, QStringLiteral("Times New Roman"));
    QCOMPARE(text.paragraphs[1].runs.first().format.color, QRgb(0xffc00000));
    QVERIFY(text.paragraphs[1].runs.first().format.italic);
    // The reloaded page saves to the same bytes, so nothing read is lost or changed by a second
    // save.
    QCOMPARE(saved(back), bytes);
}

void TestPageDocument::anyHeaderIntegersAreRead_data() {
    QTest::addColumn<QByteArray>("header");
    // Header integers other than kHeader's, in one-byte and wider forms, must load the same
    // two-label page.
    QTest::newRow("7 and 99") << hex("01 02 07 02 63 00");
    QTest::newRow("wide integers") << hex("01 04 00 00 01 00 03 FF FF 00");
}

void TestPageDocument::anyHeaderIntegersAreRead() {
    QFETCH(QByteArray, header);
    PageModel page;
    QCOMPARE(loadError(page, header + layoutListBytes(smallLayout(1, 2)) + kEmptyLabel + kEmptyLabel),
             QString());
    QCOMPARE(page.LabelsPerPage(), 2);
}

void TestPageDocument::bytesAfterTheLastLabelAreIgnored() {
    PageModel page;
    // A 1 × 1 document followed by junk: reading stops after the one label the layout asks for.
    const QByteArray bytes = kHeader + layoutListBytes(smallLayout(1, 1)) + kEmptyLabel + "junk \x01\x02\xff";
    QCOMPARE(loadError(page, bytes), QString());
    QCOMPARE(page.LabelsPerPage(), 1);
}

void TestPageDocument::loadingNeverConsultsTheCatalogue() {
    PageModel page;
    setUpPage(page, smallLayout());
    TLabelLayoutRecord own = smallLayout(2, 2);
    own.Description = "Nobody's layout";
    // The document's own layout is used as read: the page's catalogue keeps its one layout and
    // does not gain the loaded one.
    QCOMPARE(loadError(page, kHeader + layoutListBytes(own) + kEmptyLabel.repeated(4)), QString());
    QVERIFY(page.CurrentLayout() == own);
    QCOMPARE(page.LayoutCount(), 1);
}

void TestPageDocument::damagedDocumentsFail_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A 1 × 3 layout, so three label lists are expected after this 66-byte head.
    const QByteArray head = kHeader + layoutListBytes(smallLayout(1, 3));
    const QByteArray one = kEmptyLabel;
    QTest::newRow("empty file") << QByteArray() << "Stream read error";
    // Only two of the three label lists, so reading runs out.
    QTest::newRow("fewer label lists than labels") << head + one + one << "Stream read error";
    // 40 bytes stop inside the 60-byte layout list.
    QTest::newRow("layout list cut off") << head.left(40) << "Stream read error";
    QTest::newRow("label is not a list") << head + hex("02 01") << "Invalid property value";
    QTest::newRow("label list not closed") << head + one.chopped(1) + hex("01") << "Invalid property value";
    QTest::newRow("record without signature")
        << head + hex("01") + "TPF1" + one.mid(5) << "Invalid stream format";
    QTest::newRow("unknown property in a label") << head + hex("01") + "TPF0" + hex("0D") + "TWPRtfStorage" +
                                                        hex("00 04") + "Font" + hex("02 01 00 00 00")
                                                 << "Property does not exist";
    QByteArray bomb = labelList("x");
    // Overwrites the five bytes starting at the first 0A 01 pair with a data length far past the
    // end of the file.
    bomb.replace(bomb.indexOf("\x0a\x01"), 5, hex("0A FF FF FF 7F"));
    QTest::newRow("data length past the end") << head + bomb << "Stream read error";
    // Larger than any label's text can be: refused before it is read, however long the file.
    QTest::newRow("label data over the limit")
        << head + labelList(QByteArray(PageModel::kMaxLabelDataBytes + 1, 'x')) + one + one
        << "Invalid property value";
    QTest::newRow("child component in a label")
        << head + one.chopped(2) + hex("06") + "TChild" + hex("00 00 00 00") << "Class TChild not found";
    // Bad label counts: 0 × 5 = 0, 15 × 14 = 210, two negatives, and 70000 × 70000 = 4.9 billion,
    // which overflows 32 bits; each gets six empty labels so only the count is wrong.
    for (const auto &[across, down, name] :
         {std::tuple{0, 5, "no labels across"}, std::tuple{15, 14, "210 labels"},
          std::tuple{-2, -3, "negative counts"}, std::tuple{70000, 70000, "count beyond 32 bits"}}) {
        QTest::newRow(name) << kHeader + layoutListBytes(smallLayout(across, down)) + one.repeated(6)
                            << "Invalid property value";
    }
}

void TestPageDocument::damagedDocumentsFail() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    PageModel page;
    QCOMPARE(loadError(page, bytes), message);
}

void TestPageDocument::failedLoadLeavesThePageUsable() {
    TLabelLayoutRecord before = smallLayout(2, 5);
    before.Description = "Before";
    PageModel page;
    setUpPage(page, before);
    page.LabelStorage(2)->setRtfText(RichText::fromPlainText("still here"));

    // 3 × 10 = 30 labels expected, but only two label lists follow, so the load fails with the
    // page still at 2 × 5.
    TLabelLayoutRecord other = smallLayout(3, 10);
    const QByteArray cut =
        kHeader + layoutListBytes(other) + labelList(page.LabelStorage(2)->data()) + kEmptyLabel;
    QCOMPARE(loadError(page, cut), QStringLiteral("Stream read error"));
    QVERIFY(page.CurrentLayout() == before);
    QCOMPARE(page.LabelsPerPage(), 10);
    QCOMPARE(page.LabelStorage(2)->RtfText().toPlainText(), QStringLiteral("still here"));

    // After the failed load the page still answers ordinary calls: clearing, re-applying its
    // layout and a later full load of 30 labels all work.
    page.ClearAllLabels();
    QVERIFY(page.LabelStorage(2)->RtfText().IsEmpty());
    page.ApplyLayout("Before", true);
    QCOMPARE(page.LabelsPerPage(), 10);
    QCOMPARE(loadError(page, kHeader + layoutListBytes(other) + kEmptyLabel.repeated(30)), QString());
    QCOMPARE(page.LabelsPerPage(), 30);
    for (int n = 1; n <= 30; ++n)
        QVERIFY(page.LabelStorage(n));
}

void TestPageDocument::missingFileNamesThePath() {
    QTemporaryDir dir;
    const QString path = dir.filePath("LF000000.QMK");
    PageModel page;
    QString message;
    try {
        page.LoadFromFile(path);
    } catch (const FilerError &error) {
        message = error.message();
    }
    QCOMPARE(message, "Cannot open file " + path);
}

// A FIFO or a device named like a document blocked the reader for good (or fed it without
// end); a huge file took gigabytes. All are refused at once, and the page stays as it was.
void TestPageDocument::onlyRegularFilesOfSaneSizeAreRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");  // %1: the path
    QTest::newRow("FIFO") << "fifo"
                          << "Cannot open file %1";
    QTest::newRow("character device") << "device"
                                      << "Cannot open file %1";
    QTest::newRow("one byte over the document limit") << "large"
                                                      << "Invalid property value";
}

void TestPageDocument::onlyRegularFilesOfSaneSizeAreRead() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Not const: the device row reads /dev/zero instead of a file in the temporary folder.
    QString path = dir.filePath("x.QMK");
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "device") {
        path = "/dev/zero";
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize past the document limit makes a sparse file one byte over it, which must be
        // refused by size before reading.
        QVERIFY(file.resize(PageModel::kMaxDocumentBytes + 1));  // sparse: no disk used
    }
    PageModel page;
    setUpPage(page, smallLayout());
    page.LabelStorage(1)->setRtfText(RichText::fromPlainText("kept"));
    QString got;
    try {
        page.LoadFromFile(path);
    } catch (const FilerError &error) {
        got = error.message();
    }
    QCOMPARE(got, message.arg(path));
    QCOMPARE(page.LabelStorage(1)->RtfText().toPlainText(), QStringLiteral("kept"));
    // The catalogue reader refuses the same way.
    if (kind != "large") {
        got.clear();
        try {
            LoadLLOFile(page, path);
        } catch (const FilerError &error) {
            got = error.message();
        }
        QCOMPARE(got, message.arg(path));
    }
}

void TestPageDocument::saveThroughFileRoundTrips() {
    QTemporaryDir dir;
    const QString path = dir.filePath("LF000000.QMK");
    writeFile(path, QByteArray(5000, 'o'));  // an existing, longer file is replaced
    PageModel page;
    setUpPage(page, smallLayout());
    page.LabelStorage(30)->setRtfText(RichText::fromPlainText("last"));
    page.SaveToFile(path);
    QCOMPARE(readFile(path), saved(page));
    PageModel back;
    back.LoadFromFile(path);
    QCOMPARE(back.LabelStorage(30)->RtfText().toPlainText(), QStringLiteral("last"));
    // Only the document remains in the folder: no temporary file is left after the save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"LF000000.QMK"});
}

void TestPageDocument::failedWriteKeepsThePreviousFile() {
    // A file size limit makes writes past 200 bytes fail (as on a full disk), whoever runs this.
    QTemporaryDir dir;
    const QString path = dir.filePath("LF000001.QMK");
    const QByteArray old = "the previous document";
    writeFile(path, old);
    PageModel page;
    setUpPage(page, smallLayout());

    QString message;
    {
        // Scoped so the limit is lifted before the file is read back; the 756-byte document passes
        // 200 bytes, so the save fails.
        FileSizeLimit limit(200);
        QVERIFY(limit.isSet());
        message = saveError(page, path);
    }
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(readFile(path), old);
    // The failed save leaves the old bytes and no other file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"LF000001.QMK"});
}

void TestPageDocument::uncreatableTargetsFail_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reason");  // what follows the path in the message
    QTest::newRow("folder missing") << "no such folder/LF000000.QMK" << QString();
    // A folder is never replaced, and the message says why rather than that it cannot be made.
    QTest::newRow("target is a folder")
        << "a folder" << QStringLiteral(" is not a regular file: only a regular file is replaced.");
}

void TestPageDocument::uncreatableTargetsFail() {
    QFETCH(QString, relative);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("a folder"));
    const QString path = dir.filePath(relative);
    PageModel page;
    setUpPage(page, smallLayout());
    QString message;
    try {
        page.SaveToFile(path);
    } catch (const FilerError &error) {
        message = error.message();
    }
    // An empty reason selects the "Cannot create file" message; otherwise the path is followed by
    // the reason.
    QCOMPARE(message, reason.isEmpty() ? "Cannot create file " + path : path + reason);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(QFileInfo(dir.filePath("a folder")).isDir());
}

void TestPageDocument::savesInPlaceWhenNoTemporaryFileCanBeMade() {
    QTemporaryDir dir;
    const QString path = dir.filePath("in place.QMK");
    writeFile(path, QByteArray(5000, 'o'));  // longer than the document: the rest must go
    // Taken before the save; an equal inode afterwards shows the file was rewritten rather than
    // replaced.
    const ino_t inode = fileStatus(path).st_ino;
    PageModel page;
    setUpPage(page, smallLayout());
    page.LabelStorage(2)->setRtfText(RichText::fromPlainText("second"));
    {
        NoTemporaryFiles refused;
        QCOMPARE(saveError(page, path), QString());
    }
    QCOMPARE(readFile(path), saved(page));
    QCOMPARE(fileStatus(path).st_ino, inode);  // the same file, rewritten
    // QDir::Hidden is included so a leftover dot-named temporary file would also be counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"in place.QMK"});
}

void TestPageDocument::failedInPlaceSavePutsThePreviousBytesBack_data() {
    QTest::addColumn<bool>("existed");
    QTest::newRow("existing document keeps its bytes") << true;
    QTest::newRow("new document is not left behind") << false;
}

void TestPageDocument::failedInPlaceSavePutsThePreviousBytesBack() {
    QFETCH(bool, existed);
    QTemporaryDir dir;
    const QString path = dir.filePath("LF000002.QMK");
    const QByteArray old = "the previous document, shorter than the new one";
    if (existed)
        writeFile(path, old);
    PageModel page;
    setUpPage(page, smallLayout());
    // The document must be longer than the 200-byte limit so the in-place write stops part-way.
    QVERIFY(saved(page).size() > 200);
    QString message;
    {
        NoTemporaryFiles refused;
        FileSizeLimit limit(200);  // the write stops part-way
        QVERIFY(limit.isSet());
        message = saveError(page, path);
    }
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(QFileInfo::exists(path), existed);
    if (existed)
        QCOMPARE(readFile(path), old);
    // Afterwards the folder holds the restored document or, for a new one, nothing at all.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), existed ? 1 : 0);
}

void TestPageDocument::readOnlyFolderWithWritableDocument() {
    // A real read-only folder. Root writes into any folder, so a root run takes on the user
    // "nobody" (uid 65534) to see the folder as other users do.
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    QTemporaryDir dir;
    const QFile::Permissions enter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::ExeOther;
    // The test folder stays writable by its owner so "locked" can be made in it.
    QVERIFY(QFile::setPermissions(dir.path(), enter | QFile::WriteOwner));
    const QString folder = dir.filePath("locked");
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    const QString path = folder + "/LF000003.QMK";
    const QByteArray old = "the previous document";
    writeFile(path, old);
    // The document belongs to the acting user, so it is writable while the folder that holds it is
    // not; gid_t(-1) keeps the group.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), user, gid_t(-1)), 0);
    QVERIFY(QFile::setPermissions(folder, enter));
    PageModel page;
    setUpPage(page, smallLayout());
    page.LabelStorage(1)->setRtfText(RichText::fromPlainText("first"));

    QString message;
    {
        ActingAs acting(user);
        if (!acting.ok())
            QSKIP("cannot act as another user to see a read-only folder as one");
        QFile probe(folder + "/probe");
        // Confirms the acting user really cannot add files, so the save cannot go through a
        // temporary file in this folder.
        QVERIFY2(!probe.open(QIODevice::WriteOnly), "the folder takes no new files");
        message = saveError(page, path);
    }
    // Owner write is given back so the temporary folder and its contents can be removed at the
    // end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(message, QString());
    QCOMPARE(readFile(path), saved(page));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"LF000003.QMK"});
}

void TestPageDocument::linkIsSavedThroughToItsTarget_data() {
    QTest::addColumn<QString>("link");       // relative to the test folder
    QTest::addColumn<QStringList>("chain");  // each link's own text, in order, link first
    QTest::addColumn<QString>("target");     // the file finally written, relative to the folder
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("absolute link") << "a.QMK" << QStringList{"@/docs/page.QMK"} << "docs/page.QMK" << true;
    QTest::newRow("relative link into another folder")
        << "a.QMK" << QStringList{"docs/page.QMK"} << "docs/page.QMK" << true;
    QTest::newRow("relative link from within a folder")
        << "links/a.QMK" << QStringList{"../docs/page.QMK"} << "docs/page.QMK" << true;
    QTest::newRow("chain of two links")
        << "a.QMK" << QStringList{"b.QMK", "docs/page.QMK"} << "docs/page.QMK" << true;
    QTest::newRow("link to a document not yet made")
        << "a.QMK" << QStringList{"docs/new.QMK"} << "docs/new.QMK" << false;
}

void TestPageDocument::linkIsSavedThroughToItsTarget() {
    QFETCH(QString, link);
    QFETCH(QStringList, chain);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkdir("docs"));
    QVERIFY(root.mkdir("links"));
    writeFile(dir.filePath("docs/page.QMK"), "the previous document");
    QFile::setPermissions(dir.filePath("docs/page.QMK"), QFile::ReadOwner | QFile::WriteOwner);
    // Each link of the chain: the first at `link`, the next ones at the name the previous names.
    QString at = link;
    for (QString text : chain) {
        // A leading @ stands for the test folder, making an absolute link text.
        if (text.startsWith('@'))
            text = dir.path() + text.mid(1);
        QCOMPARE(
            ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(dir.filePath(at)).constData()),
            0);
        // The next link goes where this one points, taken relative to the first link's folder;
        // e.g. a.QMK naming b.QMK puts the second link at ./b.QMK.
        at = QFileInfo(link).path() + '/' + text;
    }
    PageModel page;
    setUpPage(page, smallLayout());
    page.LabelStorage(3)->setRtfText(RichText::fromPlainText("through"));

    // Saves twice, first through a temporary file, then in place with temporary files refused, and
    // the same checks follow each save.
    for (bool inPlace : {false, true}) {
        std::optional<NoTemporaryFiles> refused;
        if (inPlace)
            refused.emplace();
        QCOMPARE(saveError(page, dir.filePath(link)), QString());
        refused.reset();
        QVERIFY2(QFileInfo(dir.filePath(link)).isSymLink(), "the link stays a link");
        QCOMPARE(readFile(dir.filePath(target)), saved(page));
        if (targetExists)
            QCOMPARE(fileStatus(dir.filePath(target)).st_mode & 0777, mode_t(0600));
        const QStringList documents =
            targetExists ? QStringList{"page.QMK"} : QStringList{"new.QMK", "page.QMK"};
        QCOMPARE(QDir(dir.filePath("docs")).entryList(QDir::Files | QDir::Hidden), documents);
        // No dot-named temporary file is left in the test folder by the save through the link.
        QVERIFY(root.entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")).isEmpty());
    }
}

void TestPageDocument::existingFileKeepsOwnerAndPermissions_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced through a temporary file") << false;
    QTest::newRow("rewritten in place") << true;
}

void TestPageDocument::existingFileKeepsOwnerAndPermissions() {
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.QMK");
    writeFile(path, "the previous document");
    const QByteArray name = QFile::encodeName(path);
    // Owned by someone else where the test can arrange it (a root run); a mode with the
    // set-group bit, which a plain permission copy loses.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), 02640), 0);
    const struct stat before = fileStatus(path);
    PageModel page;
    setUpPage(page, smallLayout());
    {
        std::optional<NoTemporaryFiles> refused;
        if (inPlace)
            refused.emplace();
        QCOMPARE(saveError(page, path), QString());
    }
    const struct stat after = fileStatus(path);
    QCOMPARE(readFile(path), saved(page));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode & 07777, mode_t(02640));
    if (!root)
        qInfo("owner kept only as the test's own: giving a file to another user needs root");
}

// Runs without an application object.
QTEST_APPLESS_MAIN(TestPageDocument)
#include "tst_pagedocument.moc"
