// Insert Picture... and Insert Code... in the real main window: a picture file and a code land at
// the caret of the open label, shrunk to the writable area; a file that is no picture and a code
// its type cannot hold are refused with their reasons and leave the label as it was.
#include "AppFixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A PNG of the given pixels at 96 per inch.
QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QList<LabelObject> objectsOf(const RichText &text) {
    QList<LabelObject> out;
    for (const Paragraph &p : text.paragraphs)
        for (const TextRun &run : p.runs)
            if (run.object)
                out.append(*run.object);
    return out;
}

}  // namespace

class TestPictureCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertPicture();
    void notAPictureIsRefused();
    void insertCode();

private:
    std::unique_ptr<AppFixture> app;
};

void TestPictureCommands::init() {
    app = std::make_unique<AppFixture>();
    app->start();
    app->newPage();
}

void TestPictureCommands::cleanup() {
    app.reset();
}

// A 48-pixel picture (half an inch) after typed text, kept at its size; a 2000-pixel one is
// shrunk to the label's writable area.
void TestPictureCommands::insertPicture() {
    TMainForm &form = *app->form;
    app->clickLabel(1);
    app->type("Logo ");
    app->script.openNames = {writeFile(app->folder + "small.png", png(48, 48))};
    form.mnuInsertPicture->trigger();
    QVERIFY(app->script.boxes.isEmpty());
    const RichText text = form.QuillmarkPanel->LabelRichText(1)->RtfText();
    QCOMPARE(text.toPlainText(), QStringLiteral("Logo ") + QChar(kObjectCharacter));
    const QList<LabelObject> objects = objectsOf(text);
    QCOMPARE(objects.size(), 1);
    QVERIFY(objects[0].picture());
    QCOMPARE(objects[0].picture()->sizeTwips(), QSizeF(720, 720));
    QVERIFY(form.PageModified);

    app->clickLabel(2);
    app->script.openNames = {writeFile(app->folder + "large.png", png(2000, 1000))};
    form.mnuInsertPicture->trigger();
    const QList<LabelObject> shrunk = objectsOf(form.QuillmarkPanel->LabelRichText(2)->RtfText());
    QCOMPARE(shrunk.size(), 1);
    const QSizeF size = shrunk[0].picture()->sizeTwips();
    QVERIFY2(size.width() <= form.WPRichText1->pageWidthThou() * 1.44 + 1 &&
                 size.height() <= form.WPRichText1->pageHeightThou() * 1.44 + 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestPictureCommands::notAPictureIsRefused() {
    TMainForm &form = *app->form;
    app->clickLabel(1);
    app->type("Kept");
    app->script.openNames = {writeFile(app->folder + "notes.png", "not a picture at all")};
    form.mnuInsertPicture->trigger();
    QCOMPARE(app->script.boxes.size(), 1);
    QCOMPARE(app->script.boxes[0].text,
             QStringLiteral("notes.png: The file is not a picture this program reads."));
    QCOMPARE(app->labelText(1), QStringLiteral("Kept"));
}

// The dialog checks the data as it is typed and inserts only a code it can draw.
void TestPictureCommands::insertCode() {
    TMainForm &form = *app->form;
    app->clickLabel(3);
    QString firstMessage;
    bool okWhenBad = true;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY2(dialog, "the code dialog is up");
        auto *type = dialog->findChild<QComboBox *>(QStringLiteral("CodeType"));
        auto *data = dialog->findChild<QLineEdit *>(QStringLiteral("CodeData"));
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("CodeMessage"));
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        type->setCurrentIndex(type->findData(QStringLiteral("EAN13")));
        data->setText(QStringLiteral("4006381333932"));
        firstMessage = message->text();
        okWhenBad = ok->isEnabled();
        data->setText(QStringLiteral("400638133393"));
        ok->click();
    });
    form.mnuInsertCode->trigger();
    QCOMPARE(firstMessage,
             QStringLiteral("EAN-13 needs 12 or 13 digits; the 13th is a check digit: 4006381333931"));
    QVERIFY(!okWhenBad);
    const QList<LabelObject> objects = objectsOf(form.QuillmarkPanel->LabelRichText(3)->RtfText());
    QCOMPARE(objects.size(), 1);
    QVERIFY(objects[0].code());
    QCOMPARE(objects[0].code()->type, QStringLiteral("EAN13"));
    QCOMPARE(objects[0].code()->data, QStringLiteral("400638133393"));
    QVERIFY(!objects[0].code()->result.isEmpty());
}

QTEST_MAIN(TestPictureCommands)
#include "tst_picturecommands.moc"
