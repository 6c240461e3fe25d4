// The "Insert a Symbol" button: the picker is made once and kept, its symbol arrives in the
// label being edited in the symbol font at the display size, survives saving and reopening,
// is refused like a keystroke when it would overfill the label, and Cancel changes nothing.

#include "AppFixture.h"

#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

#include "platform/RptSpeedButton.h"
#include "richtext/Rtf.h"
#include "symbols/getsym.h"

#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QToolButton>
#include <functional>

namespace {

// Runs the next showing of the picker: action chooses, then presses Ok or Cancel.
void pickNext(const std::function<void(TGetSymbol &)> &action) {
    QTimer::singleShot(0, [action] {
        auto *picker = qobject_cast<TGetSymbol *>(QApplication::activeModalWidget());
        QVERIFY2(picker, "the Symbol Selector is up");
        action(*picker);
        if (picker->isVisible())
            picker->OKButton->click();
    });
}

// Chooses a font, a code and a size (from the default size, with "Larger" or "Smaller").
void choose(TGetSymbol &picker, const QString &family, int code, int size) {
    picker.SymbolSets->setCurrentIndex(picker.SymbolSets->findText(family));
    QCOMPARE(picker.symbolFontName(), family);
    picker.PSpeedButton1->click();
    while (picker.displaySizePt() < size)
        picker.RptSpeedButton2->click();
    while (picker.displaySizePt() > size)
        picker.RptSpeedButton1->click();
    picker.SymbolList->setCurrentRow(code - TGetSymbol::kFirstCode);
}

QList<TextRun> labelRuns(TMainForm &form, int n) {
    return form.QuillmarkPanel->LabelRichText(n)->RtfText().paragraphs.first().runs;
}

}  // namespace

class SymbolInsertionTest : public QObject {
    Q_OBJECT
private slots:
    void symbolArrivesAndSurvivesSaveAndReopen();
    void cancelChangesNothing();
    void secondOpeningShowsTheFirstChoices();
    void nextRunOpensOnTheLastFont();
    void overfillingSymbolIsRefused();
    void clipboardChangedAfterOkDoesNotMatter();
    void noSymbolFontsInsertsNothing();
    void typingAfterASymbolKeepsTheTextFont();
};

void SymbolInsertionTest::symbolArrivesAndSurvivesSaveAndReopen() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(2);
    app.type(QStringLiteral("Tel "));
    form.SetPageModified(false);
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Wingdings"), 183, 30);  // a clock face
        picker.CopyCharButton->click();
    });
    form.GetSymbolbutton->click();
    QVERIFY(form.SymbolPicker);
    QVERIFY(!BusyCursorIsOn());
    QVERIFY(form.PageModified);

    CharFormat symbolFormat;
    symbolFormat.family = QStringLiteral("Wingdings");
    symbolFormat.halfPoints = 60;
    symbolFormat.charset = 2;
    const QList<TextRun> runs = labelRuns(form, 2);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].text, QStringLiteral("Tel "));
    QCOMPARE(runs[1], (TextRun{QString(QChar(183)), symbolFormat}));
    QCOMPARE(form.WPRichText1->CaretPosition(), 5);  // after the symbol
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QCOMPARE(mime->data(QStringLiteral("Rich Text Format")), writeRtf(form.SymbolPicker->copiedSymbol()));
    QCOMPARE(mime->text(), QString(QChar(183)));

    const QString path = app.folder + QStringLiteral("symbol.QMK");
    QVERIFY(form.SaveQuillmarkFile(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.contains("{\\f1\\fnil\\fcharset2 Wingdings;}"));
    // The font's own code, as a byte in the symbol-charset font.
    QVERIFY(bytes.contains("Tel \\f1\\fs60\\'b7\\f0"));
    form.OpenQuillmarkFile(path);
    QCOMPARE(labelRuns(form, 2), runs);
}

void SymbolInsertionTest::cancelChangesNothing() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(3);
    app.type(QStringLiteral("Three"));
    form.SetPageModified(false);
    const RichText before = form.QuillmarkPanel->LabelRichText(3)->RtfText();
    QApplication::clipboard()->setText(QStringLiteral("kept on the clipboard"));
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Wingdings"), 74, 20);
        picker.OKButton->click();
    });
    form.GetSymbolbutton->click();
    QCOMPARE(form.QuillmarkPanel->LabelRichText(3)->RtfText(), before);
    QCOMPARE(form.WPRichText1->RtfText(), before);
    QVERIFY(!form.PageModified);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept on the clipboard"));
    QVERIFY(!QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
}

void SymbolInsertionTest::secondOpeningShowsTheFirstChoices() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Marlett"), 100, 25);
        picker.CopyCharButton->click();
    });
    form.GetSymbolbutton->click();
    TGetSymbol *first = form.SymbolPicker;
    QString font;
    int code = 0, size = 0;
    pickNext([&](TGetSymbol &picker) {
        font = picker.SymbolSets->currentText();
        code = picker.selectedCode();
        size = picker.displaySizePt();
        picker.OKButton->click();
    });
    form.GetSymbolbutton->click();
    QCOMPARE(form.SymbolPicker, first);
    QCOMPARE(font, QStringLiteral("Marlett"));
    QCOMPARE(code, 100);
    QCOMPARE(size, 25);
}

// The font last used is kept in the preferences file: the next run's picker opens on it, and a
// font no longer installed leaves the picker's own first choice.
void SymbolInsertionTest::nextRunOpensOnTheLastFont() {
    QString firstChoice, reopened;
    {
        AppFixture app;
        TMainForm &form = app.start();
        app.newPage();
        pickNext([&](TGetSymbol &picker) {
            firstChoice = picker.symbolFontName();
            choose(picker, QStringLiteral("Marlett"), 100, 20);
        });
        form.GetSymbolbutton->click();
        QCOMPARE(ProfileFile(IniFileName())
                     .readString(QStringLiteral("Symbol Selector"), QStringLiteral("Font"), QString()),
                 QStringLiteral("Marlett"));
        QVERIFY(firstChoice != QStringLiteral("Marlett"));

        // The next run, with the same settings file.
        form.close();
        app.form.reset();
        TMainForm &again = app.start();
        app.newPage();
        pickNext([&](TGetSymbol &picker) { reopened = picker.symbolFontName(); });
        again.GetSymbolbutton->click();
        QCOMPARE(reopened, QStringLiteral("Marlett"));
        QCOMPARE(again.SymbolPicker->selectedCode(), TGetSymbol::kFirstCode);  // the space first

        ProfileFile(IniFileName())
            .writeString(QStringLiteral("Symbol Selector"), QStringLiteral("Font"),
                         QStringLiteral("Gone Dingbats"));
        again.close();
        app.form.reset();
        TMainForm &third = app.start();
        app.newPage();
        pickNext([&](TGetSymbol &picker) { reopened = picker.symbolFontName(); });
        third.GetSymbolbutton->click();
        QCOMPARE(reopened, firstChoice);
    }
}

// A 72-point symbol is taller than the 1-inch label: refused like a keystroke, the label and
// the page's saved state untouched.
void SymbolInsertionTest::overfillingSymbolIsRefused() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(1);
    app.type(QStringLiteral("One"));
    form.SetPageModified(false);
    const RichText before = form.QuillmarkPanel->LabelRichText(1)->RtfText();
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Wingdings"), 74, 72);
        picker.CopyCharButton->click();
    });
    form.GetSymbolbutton->click();
    QCOMPARE(form.SymbolPicker->result(), TGetSymbol::mrOk);
    QCOMPARE(form.QuillmarkPanel->LabelRichText(1)->RtfText(), before);
    QCOMPARE(form.WPRichText1->RtfText(), before);
    QVERIFY(!form.PageModified);

    // The same symbol at 20 points fits.
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Wingdings"), 74, 20);
        picker.CopyCharButton->click();
    });
    form.GetSymbolbutton->click();
    QCOMPARE(labelRuns(form, 1).last().text, QStringLiteral("J"));
    QVERIFY(form.PageModified);
}

// What arrives is the picker's symbol, whatever another program puts on the clipboard once
// the picker has closed.
void SymbolInsertionTest::clipboardChangedAfterOkDoesNotMatter() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(1);
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Wingdings"), 74, 20);
        QObject::connect(&picker, &QDialog::finished, &picker, [] {
            QApplication::clipboard()->setText(QStringLiteral("another program's text"));
        });
        picker.CopyCharButton->click();
    });
    form.GetSymbolbutton->click();
    const QList<TextRun> runs = labelRuns(form, 1);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().text, QStringLiteral("J"));
    QCOMPARE(runs.first().format.family, QStringLiteral("Wingdings"));
}

void SymbolInsertionTest::noSymbolFontsInsertsNothing() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(1);
    app.type(QStringLiteral("Text"));
    form.SetPageModified(false);
    // The picker as it comes out on a machine without symbol fonts.
    form.SymbolPicker = new TGetSymbol(QStringList{}, &form);
    form.GetSymbolbutton->click();
    form.GetSymbolbutton->click();
    QCOMPARE(app.script.boxes.size(), 2);
    for (const AskedBox &box : app.script.boxes) {
        QCOMPARE(box.text, QStringLiteral("No Symbol fonts installed"));
        QCOMPARE(box.flags, MB_OK);
    }
    QCOMPARE(app.labelText(1), QStringLiteral("Text"));
    QVERIFY(!form.PageModified);
}

// The symbol's font is the symbol's alone: " ok" typed after it comes out in the label's text
// font, and the symbol and the typing are undone one at a time.
void SymbolInsertionTest::typingAfterASymbolKeepsTheTextFont() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(2);
    app.type(QStringLiteral("Tel"));
    pickNext([](TGetSymbol &picker) {
        choose(picker, QStringLiteral("Wingdings"), 183, 30);
        picker.CopyCharButton->click();
    });
    form.mnuInsertSymbol->trigger();
    app.type(QStringLiteral(" ok"));
    const QList<TextRun> runs = labelRuns(form, 2);
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].text, QStringLiteral("Tel"));
    QCOMPARE(runs[1].format.family, QStringLiteral("Wingdings"));
    QCOMPARE(runs[2].text, QStringLiteral(" ok"));
    QCOMPARE(runs[2].format, runs[0].format);
    QCOMPARE(form.mnuUndo->text(), QStringLiteral("&Undo Typing"));

    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(2), QStringLiteral("Tel") + QChar(183));
    QCOMPARE(form.mnuUndo->text(), QStringLiteral("&Undo Insert Symbol"));
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(2), QStringLiteral("Tel"));
}

QTEST_MAIN(SymbolInsertionTest)
#include "tst_symbolinsertion.moc"
