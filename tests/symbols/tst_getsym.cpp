// The Symbol Selector on its own: keystroke texts, sizes and columns, the font list, empty
// cells for missing pictures, the composed symbol, Ok, Cancel, Esc and Enter, the clipboard,
// help, auto-repeat, keeping the choices between showings, and a machine without symbol fonts.

#include "ManualClock.h"
#include "ScriptedInteraction.h"
#include "platform/Identity.h"
#include "platform/RptSpeedButton.h"
#include "platform/Services.h"
#include "platform/SymbolFonts.h"
#include "richtext/Rtf.h"
#include "richtext/TWPRichText.h"
#include "symbols/getsym.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

struct Fixture {
    ScriptedInteraction interaction;
    Fixture() {
        SetApplicationIdentity();
        setUserInteraction(&interaction);
    }
    ~Fixture() { setUserInteraction(nullptr); }
    QStringList messages() const {
        QStringList texts;
        for (const AskedBox &box : interaction.boxes)
            texts << box.text;
        return texts;
    }
};

void chooseFont(TGetSymbol &picker, const QString &family) {
    const int index = picker.SymbolSets->findText(family);
    QVERIFY2(index >= 0,
             qPrintable(family + QStringLiteral(" is not in the font list: run scripts/setup.sh")));
    picker.SymbolSets->setCurrentIndex(index);
}

void chooseCode(TGetSymbol &picker, int code) {
    picker.SymbolList->setCurrentRow(code - TGetSymbol::kFirstCode);
}

// Clicks a speed button as the mouse does: press and release over it.
void clickButton(QAbstractButton *button, int times = 1) {
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Runs the picker modally; action runs once it is up and ends it (or not).
int runPicker(TGetSymbol &picker, const std::function<void()> &action) {
    QTimer::singleShot(0, &picker, [&picker, action] {
        QVERIFY(picker.isVisible());
        action();
        if (picker.isVisible())  // the action left it open: end the run so the test goes on
            QTimer::singleShot(0, &picker, [&picker] { picker.OKButton->click(); });
    });
    return picker.exec();
}

QRect cellRect(const TGetSymbol &picker, int code) {
    return picker.SymbolList->visualItemRect(picker.SymbolList->item(code - TGetSymbol::kFirstCode));
}

// Dark pixels inside a cell of the grid as painted (the selection is moved away first).
int inkInCell(TGetSymbol &picker, int code) {
    const QImage image = picker.SymbolList->viewport()->grab().toImage();
    const QRect cell = cellRect(picker, code).intersected(image.rect());
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

}  // namespace

class TestGetSymbol : public QObject {
    Q_OBJECT
private slots:
    void keystrokeTexts_data();
    void keystrokeTexts();
    void sizesAndColumns_data();
    void sizesAndColumns();
    void fontListHoldsTheSymbolFonts();
    void missingPicturesAreEmptyCells();
    void okAndCancelLookLikeButtons();
    void composesTheSymbolInItsFont();
    void okCopiesToTheClipboard_data();
    void okCopiesToTheClipboard();
    void cancelEscAndEnterLeaveTheClipboard();
    void clipboardThatDoesNotTakeTheSymbol();
    void showingAgainKeepsTheChoices();
    void holdingLargerRepeats();
    void helpOpensItsTopic();
    void noSymbolFontsSaysSoEachTime();
};

void TestGetSymbol::keystrokeTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("space") << 32 << "Keystroke: Spacebar";
    QTest::newRow("first printable") << 33 << "Keystroke: !";
    QTest::newRow("letter A") << 65 << "Keystroke: A";
    QTest::newRow("ampersand shown, not a mnemonic") << 38 << "Keystroke: &";
    QTest::newRow("tilde") << 126 << "Keystroke: ~";
    // No key types these: the code point where the symbol font keeps the picture.
    QTest::newRow("127 by its code point") << 127 << "Keystroke: U+F07F";
    QTest::newRow("167 by its code point") << 167 << "Keystroke: U+F0A7";
    QTest::newRow("last entry") << 255 << "Keystroke: U+F0FF";
}

void TestGetSymbol::keystrokeTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    Fixture f;
    TGetSymbol picker;
    QCOMPARE(picker.Keystroke->text(), QStringLiteral("Keystroke"));  // until first shown
    picker.show();
    chooseCode(picker, code);
    QCOMPARE(picker.selectedCode(), code);
    QCOMPARE(picker.Keystroke->text(), text);
    QCOMPARE(TGetSymbol::keystrokeText(code), text);
}

void TestGetSymbol::sizesAndColumns_data() {
    QTest::addColumn<QList<int>>("presses");  // -1 smaller, +1 larger, 0 default, in order
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("columns");
    QTest::newRow("as created") << QList<int>{} << 12 << 8;
    QTest::newRow("12 -> 11") << QList<int>{-1} << 11 << 10;
    QTest::newRow("11 -> 12 keeps the table's 10") << QList<int>{-1, +1} << 12 << 10;
    QTest::newRow("10 gives 14") << QList<int>{-1, -1} << 10 << 14;
    QTest::newRow("default") << QList<int>{0} << 20 << 10;
    QTest::newRow("21") << QList<int>{0, +1} << 21 << 8;
    QTest::newRow("31") << (QList<int>{0} << QList<int>(11, +1)) << 31 << 6;
    QTest::newRow("41") << (QList<int>{0} << QList<int>(21, +1)) << 41 << 4;
    QTest::newRow("51") << (QList<int>{0} << QList<int>(31, +1)) << 51 << 3;
    QTest::newRow("61") << (QList<int>{0} << QList<int>(41, +1)) << 61 << 2;
    QTest::newRow("smaller stops at 6") << QList<int>(7, -1) << 6 << 14;
    QTest::newRow("larger stops at 72") << QList<int>(70, +1) << 72 << 2;
    QTest::newRow("default from 72") << (QList<int>(70, +1) << 0) << 20 << 10;
}

void TestGetSymbol::sizesAndColumns() {
    QFETCH(QList<int>, presses);
    QFETCH(int, size);
    QFETCH(int, columns);
    Fixture f;
    TGetSymbol picker;
    picker.show();
    for (int press : presses)
        clickButton(press < 0   ? static_cast<QToolButton *>(picker.RptSpeedButton1)
                    : press > 0 ? static_cast<QToolButton *>(picker.RptSpeedButton2)
                                : static_cast<QToolButton *>(picker.PSpeedButton1));
    QCOMPARE(picker.displaySizePt(), size);
    QCOMPARE(picker.columns(), columns);
    // The grid shows that many columns across its width.
    const int cellWidth = picker.SymbolList->gridSize().width();
    QCOMPARE(picker.SymbolList->viewport()->width() / cellWidth, columns);
    QCOMPARE(picker.SymbolList->font().pointSize(), size);
    // The composed symbol follows the size in whole points.
    QCOMPARE(picker.WPRichText1->RtfText().paragraphs.first().runs.first().format.halfPoints, 2 * size);
}

void TestGetSymbol::fontListHoldsTheSymbolFonts() {
    Fixture f;
    TGetSymbol picker;
    QStringList names;
    for (int i = 0; i < picker.SymbolSets->count(); ++i)
        names << picker.SymbolSets->itemText(i);
    QCOMPARE(names, symbolFontFamilies());
    for (const char *expected : {"Marlett", "Webdings", "Wingdings"})
        QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(names.join(u',')));
    for (const char *text : {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Standard Symbols PS"})
        QVERIFY2(!names.contains(QLatin1String(text)), text);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(names, sorted);
    // The first time it opens on the font with the most pictures, not on the first name (Wine's
    // Marlett holds a handful of window-frame pictures).
    int mostPictures = -1;
    QString richest;
    for (const QString &name : names) {
        picker.selectFont(name);
        int pictures = 0;
        for (int code = TGetSymbol::kFirstCode; code <= TGetSymbol::kLastCode; ++code)
            pictures += picker.hasGlyph(code);
        if (pictures > mostPictures) {
            mostPictures = pictures;
            richest = name;
        }
    }
    TGetSymbol fresh;
    QCOMPARE(fresh.symbolFontName(), richest);
    QVERIFY(richest != QStringLiteral("Marlett"));
    QCOMPARE(fresh.selectedCode(), 32);
    QVERIFY(!fresh.SymbolSets->isEditable());
    QVERIFY(!picker.selectFont(QStringLiteral("DejaVu Sans")));
    QVERIFY(picker.selectFont(QStringLiteral("Marlett")));
    QCOMPARE(picker.symbolFontName(), QStringLiteral("Marlett"));
}

// Wine's Webdings has pictures at 48..54 only: its other cells stay empty instead of
// showing letters of a fallback font.
void TestGetSymbol::missingPicturesAreEmptyCells() {
    Fixture f;
    TGetSymbol picker;
    picker.show();
    chooseFont(picker, QStringLiteral("Webdings"));
    clickButton(picker.PSpeedButton1);
    chooseCode(picker, 255);
    picker.SymbolList->scrollToItem(picker.SymbolList->item(48 - TGetSymbol::kFirstCode));
    QVERIFY(picker.hasGlyph(48));
    QVERIFY(!picker.hasGlyph(65));
    QVERIFY(!picker.SymbolList->item(48 - 32)->text().isEmpty());
    QVERIFY(picker.SymbolList->item(65 - 32)->text().isEmpty());
    QVERIFY(inkInCell(picker, 48) > 10);
    QCOMPARE(inkInCell(picker, 65), 0);  // no glyph, and no fallback font's A either
    QCOMPARE(inkInCell(picker, 47), 0);
    // An empty cell cannot be chosen: neither a click nor a double click takes it, and the
    // keys pass over it.
    chooseCode(picker, 48);
    QTest::mouseClick(picker.SymbolList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellRect(picker, 65).center());
    QCOMPARE(picker.selectedCode(), 48);
    QVERIFY(!(picker.SymbolList->item(65 - 32)->flags() & Qt::ItemIsEnabled));
    QVERIFY(picker.SymbolList->item(48 - 32)->flags() & Qt::ItemIsSelectable);
    QVERIFY(picker.SymbolList->item(0)->flags() & Qt::ItemIsSelectable);  // the space, always

    // The same code in a font that has it shows its picture.
    chooseFont(picker, QStringLiteral("Marlett"));
    picker.SymbolList->scrollToItem(picker.SymbolList->item(97 - 32));
    QVERIFY(picker.hasGlyph(97));
    QVERIFY(inkInCell(picker, 97) > 10);
}

// Ok and Cancel are drawn with a button's frame even while the pointer is elsewhere: a flat
// caption did not look like something to press.
void TestGetSymbol::okAndCancelLookLikeButtons() {
    Fixture f;
    TGetSymbol picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    for (QToolButton *button : {picker.CopyCharButton, picker.OKButton}) {
        QVERIFY(!button->autoRaise());
        const QImage image = button->grab().toImage();
        const QRgb ground = picker.palette().color(QPalette::Window).rgb();
        // A button face covers most of its rectangle; bare text only a small part.
        int face = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                face += image.pixel(x, y) != ground;
        QVERIFY2(face > image.width() * image.height() / 2, qPrintable(button->text()));
    }
}

void TestGetSymbol::composesTheSymbolInItsFont() {
    Fixture f;
    TGetSymbol picker;
    picker.show();
    chooseFont(picker, QStringLiteral("Wingdings"));
    clickButton(picker.PSpeedButton1);
    clickButton(picker.RptSpeedButton2, 10);
    chooseCode(picker, 116);
    const RichText symbol = picker.WPRichText1->RtfText();
    QCOMPARE(symbol.paragraphs.size(), 1);
    QCOMPARE(symbol.paragraphs.first().runs.size(), 1);
    const TextRun run = symbol.paragraphs.first().runs.first();
    QCOMPARE(run.text, QString(QChar(116)));
    CharFormat expected;
    expected.family = QStringLiteral("Wingdings");
    expected.halfPoints = 60;
    expected.charset = 2;
    QCOMPARE(run.format, expected);  // plain, black, the symbol font at 30 points
    QVERIFY(picker.WPRichText1->ReadOnly());
    QVERIFY(!picker.WPRichText1->isVisible());
}

void TestGetSymbol::okCopiesToTheClipboard_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Ok") << false;
    QTest::newRow("double click on the character") << true;
}

void TestGetSymbol::okCopiesToTheClipboard() {
    QFETCH(bool, doubleClick);
    Fixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    TGetSymbol picker;
    // 108, a filled circle: Wine's Wingdings has a picture there (not at every code).
    const int result = runPicker(picker, [&] {
        chooseFont(picker, QStringLiteral("Wingdings"));
        clickButton(picker.PSpeedButton1);
        if (doubleClick) {
            picker.SymbolList->scrollToItem(picker.SymbolList->item(108 - 32));
            const QPoint at = cellRect(picker, 108).center();
            QTest::mouseClick(picker.SymbolList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(picker.SymbolList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            chooseCode(picker, 108);
            picker.CopyCharButton->click();
        }
    });
    QCOMPARE(result, TGetSymbol::mrOk);
    const TextRun run = picker.copiedSymbol().paragraphs.first().runs.first();
    QCOMPARE(run.text, QString(QChar(108)));
    QCOMPARE(run.format.family, QStringLiteral("Wingdings"));
    QCOMPARE(run.format.halfPoints, 40);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    const QByteArray rtf = writeRtf(picker.copiedSymbol());
    QCOMPARE(mime->data(QStringLiteral("text/rtf")), rtf);
    QCOMPARE(mime->data(QStringLiteral("Rich Text Format")), rtf);
    QVERIFY(rtf.contains("\\fcharset2 Wingdings;"));
    QVERIFY(rtf.contains("\\fs40 l"));
    QCOMPARE(mime->text(), QStringLiteral("l"));
}

// Cancel ends the picker with Cancel; Esc and Enter neither confirm nor cancel; none of them
// touches the clipboard.
void TestGetSymbol::cancelEscAndEnterLeaveTheClipboard() {
    Fixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    TGetSymbol picker;
    QList<int> topics;
    picker.showHelpTopic = [&](int context) { topics << context; };
    bool stayedOpen = false;
    const int result = runPicker(picker, [&] {
        chooseCode(picker, 80);
        QTest::keyClick(picker.SymbolList, Qt::Key_Escape);
        QTest::keyClick(picker.SymbolList, Qt::Key_Return);
        QTest::keyClick(picker.SymbolList, Qt::Key_Enter);
        QTest::keyClick(picker.SymbolSets, Qt::Key_Return);
        stayedOpen = picker.isVisible();
        picker.OKButton->click();
    });
    QVERIFY(stayedOpen);
    QVERIFY(topics.isEmpty());  // Enter did not reach the Help button either
    QCOMPARE(result, TGetSymbol::mrCancel);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    QVERIFY(f.messages().isEmpty());
}

// Another program takes the clipboard back the moment the symbol lands on it: the user is
// told, and the picker does not report Ok (so nothing is inserted).
void TestGetSymbol::clipboardThatDoesNotTakeTheSymbol() {
    Fixture f;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("other program"));
    TGetSymbol picker;
    bool taking = true;
    const auto connection = connect(clipboard, &QClipboard::dataChanged, this, [&] {
        if (!taking)
            return;
        taking = false;
        clipboard->setText(QStringLiteral("other program"));
        taking = true;
    });
    bool stayedOpen = false;
    const int result = runPicker(picker, [&] {
        chooseCode(picker, 74);
        picker.CopyCharButton->click();
        stayedOpen = picker.isVisible();
    });
    disconnect(connection);
    QVERIFY(stayedOpen);
    QCOMPARE(result, TGetSymbol::mrCancel);
    QCOMPARE(f.messages().size(), 1);
    QVERIFY(f.messages().first().contains(QStringLiteral("clipboard")));
    QCOMPARE(clipboard->text(), QStringLiteral("other program"));
}

void TestGetSymbol::showingAgainKeepsTheChoices() {
    Fixture f;
    TGetSymbol picker;
    QCOMPARE(runPicker(picker,
                       [&] {
                           chooseFont(picker, QStringLiteral("Webdings"));
                           chooseCode(picker, 50);
                           clickButton(picker.RptSpeedButton2, 3);
                           picker.CopyCharButton->click();
                       }),
             TGetSymbol::mrOk);
    QString shownFont, shownKeystroke;
    int shownCode = 0, shownSize = 0, shownColumns = 0;
    runPicker(picker, [&] {
        shownFont = picker.SymbolSets->currentText();
        shownCode = picker.selectedCode();
        shownSize = picker.displaySizePt();
        shownColumns = picker.columns();
        shownKeystroke = picker.Keystroke->text();
        picker.OKButton->click();
    });
    QCOMPARE(shownFont, QStringLiteral("Webdings"));
    QCOMPARE(picker.symbolFontName(), QStringLiteral("Webdings"));
    QCOMPARE(shownCode, 50);
    QCOMPARE(shownSize, 15);
    QCOMPARE(shownColumns, 10);
    QCOMPARE(shownKeystroke, QStringLiteral("Keystroke: 2"));
}

// Held down, "Larger" steps ten sizes a second after the first 0.4 s; the release adds one.
void TestGetSymbol::holdingLargerRepeats() {
    Fixture f;
    ManualClock clock;
    TGetSymbol picker;
    picker.show();
    QWidget *larger = picker.RptSpeedButton2;
    QTest::mousePress(larger, Qt::LeftButton, Qt::NoModifier, larger->rect().center());
    clock.advance(399);
    QCOMPARE(picker.displaySizePt(), 12);
    clock.advance(1);
    QCOMPARE(picker.displaySizePt(), 13);
    clock.advance(1000);
    QCOMPARE(picker.displaySizePt(), 23);
    QTest::mouseRelease(larger, Qt::LeftButton, Qt::NoModifier, larger->rect().center());
    QCOMPARE(picker.displaySizePt(), 24);
    QCOMPARE(picker.columns(), 8);
    clock.advance(1000);
    QCOMPARE(picker.displaySizePt(), 24);
}

void TestGetSymbol::helpOpensItsTopic() {
    Fixture f;
    TGetSymbol picker;
    QList<int> topics;
    picker.showHelpTopic = [&](int context) { topics << context; };
    bool stayedOpen = false;
    runPicker(picker, [&] {
        picker.Helpbutton->click();
        picker.Helpbutton->setFocus();
        QTest::keyClick(picker.Helpbutton, Qt::Key_Return);  // a focused button takes Enter
        stayedOpen = picker.isVisible();
    });
    QCOMPARE(topics, (QList<int>{1004, 1004}));
    QVERIFY(stayedOpen);
}

void TestGetSymbol::noSymbolFontsSaysSoEachTime() {
    Fixture f;
    TGetSymbol picker(QStringList{}, nullptr);
    QVERIFY(!picker.hasSymbolFonts());
    bool shown = false;
    QTimer::singleShot(0, &picker, [&] { shown = picker.isVisible(); });
    QCOMPARE(picker.exec(), TGetSymbol::mrCancel);
    QCOMPARE(picker.exec(), TGetSymbol::mrCancel);
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(f.messages(), QStringList({QStringLiteral("No Symbol fonts installed"),
                                        QStringLiteral("No Symbol fonts installed")}));
    QVERIFY(picker.copiedSymbol().IsEmpty());
}

QTEST_MAIN(TestGetSymbol)
#include "tst_getsym.moc"
