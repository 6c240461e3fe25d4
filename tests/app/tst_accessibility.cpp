// What a screen reader finds: the label editor offers its name, text, caret and selection, the
// status bar announces a full label, and no visible control of any window is nameless.

#include "AppFixture.h"

#include "merge/AddressList.h"
#include "merge/AddressListDialog.h"
#include "print/AlignmentReadings.h"
#include "print/Prelpr.h"
#include "print/Printft.h"
#include "symbols/getsym.h"

#include <QAccessible>
#include <QLabel>
#include <functional>

namespace {

// The visible controls below `iface` that a screen reader would name as nothing.
void collectNameless(QAccessibleInterface *iface, QStringList &nameless, int depth = 0) {
    // Stops on a null interface and past 40 levels, so very deep nesting or a loop among children
    // cannot recurse without end.
    if (!iface || depth > 40)
        return;
    // Only these roles a user operates are ever reported; static texts, panes and every other role
    // are still walked through but never listed.
    static const QList<QAccessible::Role> controls = {
        QAccessible::PushButton,    QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::EditableText,  QAccessible::SpinBox,  QAccessible::List,        QAccessible::Table,
        QAccessible::Tree,          QAccessible::Slider,   QAccessible::ScrollBar,   QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown};
    // An interface with no widget behind it gets null here; it counts as shown so its children are
    // still walked, but only a widget can be reported.
    QWidget *widget = qobject_cast<QWidget *>(iface->object());
    const bool shown = !widget || widget->isVisible();
    // Returning here skips the whole subtree, so nothing inside a hidden container is checked.
    if (!shown)
        return;
    // The name is trimmed first, so a name of only spaces counts as none; each entry gives class,
    // object name, the role as a number, and the window's title.
    if (widget && controls.contains(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        nameless << QStringLiteral("%1 %2 (role %3) in %4")
                        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                        .arg(int(iface->role()))
                        .arg(widget->window()->windowTitle());
    // Children are visited even when the parent itself was reported, so one nameless container
    // does not hide nameless controls within it.
    for (int i = 0; i < iface->childCount(); ++i)
        collectNameless(iface->child(i), nameless, depth + 1);
}

QStringList namelessIn(QWidget *window) {
    QStringList nameless;
    // The walk starts at the window's own interface at depth 0; the list comes back empty when
    // every visible control has a name.
    collectNameless(QAccessible::queryAccessibleInterface(window), nameless);
    return nameless;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void editorOffersItsTextAndCaret();
    void fullLabelIsShownAndAnnounced();
    void noVisibleControlIsNameless_data();
    void noVisibleControlIsNameless();
};

void AccessibilityTest::editorOffersItsTextAndCaret() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(5);
    app.type(QStringLiteral("Ada"));
    app.key(Qt::Key_Return);
    app.type(QStringLiteral("Lovelace"));
    // The interface is taken from whatever widget holds focus after typing, which is the label
    // editor.
    QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QVERIFY(editor);
    // The name carries the label's number and the page's 30 labels, so it follows the clicked
    // label, as checked again for label 12 below.
    QCOMPARE(editor->text(QAccessible::Name), QStringLiteral("Label 5 of 30"));
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QAccessibleTextInterface *text = editor->textInterface();
    QVERIFY2(text, "the editor offers a text interface");
    // "Ada", the newline and "Lovelace" make 3 + 1 + 8 = 12 characters, and the caret sits after
    // the last of them.
    QCOMPARE(text->characterCount(), 12);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Ada\nLovelace"));
    QCOMPARE(text->cursorPosition(), 12);
    QCOMPARE(text->selectionCount(), 0);
    // A selection made on the editor itself must show through the interface: one selection from 4
    // to 8, which is "Love".
    form.WPRichText1->setSelection(4, 8);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(4, 8));
    // The other direction: moving the caret through the interface must move it in the editor.
    text->setCursorPosition(2);
    QCOMPARE(form.WPRichText1->CaretPosition(), 2);
    // The attributes at offset 1 must name a font family for the text there.
    QVERIFY(text->attributes(1, &start, &end).contains(QStringLiteral("font-family")));

    app.clickLabel(12);
    QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
             QStringLiteral("Label 12 of 30"));
}

void AccessibilityTest::fullLabelIsShownAndAnnounced() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(2);
    QString before;
    int line = 0;
    // The loop ends when a round leaves the label's text unchanged, meaning the editor took no
    // more input, or after 60 rounds, so a label that never fills cannot hang the test.
    do {
        before = app.labelText(2);
        app.type(QStringLiteral("Line"));
        app.key(Qt::Key_Return);
    } while (++line < 60 && app.labelText(2) != before);
    QCOMPARE(form.StatusText->text(), QStringLiteral("Label 2 is full"));
    QVERIFY(form.StatusText->isVisible());
    // The notice must be both visible and the status widget's accessible name, so a screen reader
    // reading it finds the same words.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.StatusText)->text(QAccessible::Name),
             QStringLiteral("Label 2 is full"));
    // Any part of the program can post a notice there.
    ShowStatus(QStringLiteral("Printed"));
    QCOMPARE(form.StatusText->text(), QStringLiteral("Printed"));
}

void AccessibilityTest::noVisibleControlIsNameless_data() {
    // Each row holds a factory that builds one window on the running fixture; it returns the
    // fixture's own main window or a new dialog the test must delete.
    QTest::addColumn<std::function<QWidget *(AppFixture &)>>("open");
    using Open = std::function<QWidget *(AppFixture &)>;
    QTest::newRow("main window") << Open([](AppFixture &app) -> QWidget * { return app.form.get(); });
    QTest::newRow("Select Layout") << Open([](AppFixture &app) -> QWidget * {
        auto *dialog = new TSelectLayout(app.form.get());
        dialog->PagePanel = app.form->QuillmarkPanel;
        return dialog;
    });
    QTest::newRow("Labels Print") << Open(
        [](AppFixture &app) -> QWidget * { return new TLabelPrintPrep(app.form.get()); });
    QTest::newRow("Printer Fine-Tuning")
        << Open([](AppFixture &app) -> QWidget * { return new TPrintFineTune(app.form.get()); });
    QTest::newRow("Calibrate from Sheet")
        << Open([](AppFixture &app) -> QWidget * { return new TAlignmentReadings(app.form.get()); });
    QTest::newRow("symbol picker") << Open(
        [](AppFixture &app) -> QWidget * { return new TGetSymbol(app.form.get()); });
    QTest::newRow("Fill from Address List") << Open([](AppFixture &app) -> QWidget * {
        // Static, so the list still exists after the factory returns and while the dialog is open;
        // its fields are set again on every call.
        static AddressList list;
        list.columns = {QStringLiteral("Name"), QStringLiteral("City")};
        list.rows = AddressRows();
        // The width of 2 matches the two columns, Name and City, and the one row is appended with
        // that same width.
        list.rows.setWidth(2);
        list.rows.append({QStringLiteral("Ada"), QStringLiteral("London")}, 2);
        return new AddressListDialog(list, QStringLiteral("list.csv"), app.form->QuillmarkPanel->page(), 1,
                                     CharFormat{}, app.form.get());
    });
}

void AccessibilityTest::noVisibleControlIsNameless() {
    QFETCH(std::function<QWidget *(AppFixture &)>, open);
    AppFixture app;
    app.start();
    app.newPage();
    QWidget *window = open(app);
    // The window is shown and events processed before the walk, because hidden widgets are skipped
    // and a window never shown would report nothing.
    window->show();
    QApplication::processEvents();
    const QStringList nameless = namelessIn(window);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
    // Only dialogs made by the factory are deleted; the main window belongs to the fixture.
    if (window != app.form.get())
        delete window;
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
