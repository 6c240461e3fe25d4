// The printer fine-tuning dialog driven by clicks and keys: its boxes as laid out, the captions,
// the arrows within -500..500 (and toward it from outside), auto-repeat through the repeat
// clock, Default, Ok, Cancel, Esc, Enter and Help; the printer it adjusts, and Calibrate from
// Sheet with its readings dialog.
#include "platform/PrintOffsets.h"
#include "platform/RptSpeedButton.h"
#include "platform/SpinButton.h"
#include "print/AlignmentReadings.h"
#include "print/Printft.h"

#include "ManualClock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <climits>

namespace {

using Offsets = PrintOffsets;

// Reads the shared offsets, which, as adjustsOnePrinter shows, the dialog edits when no printer is
// named.
Offsets globals() {
    return GlobalPrintOffsets;
}
void setGlobals(const Offsets &o) {
    GlobalPrintOffsets = o;
}
// Collects the four working values in the field order top, left, vertical, horizontal. Every
// Offsets literal in these tests uses that same order.
Offsets working(const TPrintFineTune &d) {
    return {d.WorkingTopMarginNudge, d.WorkingLeftMarginNudge, d.WorkingVerticalSpacing,
            d.WorkingHorizontalSpacing};
}

// The box index runs 0..3 in the order top, left, vertical, horizontal, the same order as
// working() and d.Boxes.
TSpinButton *spinner(TPrintFineTune &d, int box) {
    TSpinButton *all[] = {d.TopMarginSpinner, d.LeftMarginSpinner, d.VerticalSpacingSpinner,
                          d.HorizontalSpacingSpinner};
    return all[box];
}
// These are the labels that show a box's value as text from NudgeCaption, such as "None" or
// "Increase by 12/1000\"".
QLabel *caption(TPrintFineTune &d, int box) {
    QLabel *all[] = {d.lTopMarginNudge, d.LLeftMarginNudge, d.LVerticalSpacing, d.LHorizontalSpacing};
    return all[box];
}

// Only direct children are returned, so labels nested deeper inside the box are not counted. They
// come back in the box's child order, which the layout test reads as title first and explanation
// last.
QList<QLabel *> labelsOf(QWidget *box) {
    return box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
}

// Runs action on the modal dialog once it is up. A failed check inside leaves the dialog open:
// it is closed then, so exec returns.
void whenModal(std::function<void(TPrintFineTune &)> action) {
    // A zero-delay single shot runs only once the event loop turns. Called before exec, it
    // therefore fires inside exec's loop, with the dialog already shown modally.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<TPrintFineTune *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Makes the dialog active so that the key clicks sent by actions reach it and its focus
        // chain.
        QApplication::setActiveWindow(dialog);
        action(*dialog);
        // Ends exec with -1, which no test expects, so an action that failed before closing the
        // dialog also fails the result check.
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

}  // namespace

// Each test starts from zeroed shared offsets and no per-printer entries. Otherwise the values one
// test stores would change what the next dialog opens on.
class TestPrintFineTune : public QObject {
    Q_OBJECT
private slots:
    void init() {
        setGlobals({0, 0, 0, 0});
        GlobalPrinterOffsets.clear();
    }
    void cleanupTestCase() { GlobalPrinterOffsets.clear(); }
    void laidOutAsDesigned();
    void nudgeCaption_data();
    void nudgeCaption();
    void opensOnTheGlobalsAllNone();
    void arrows_data();
    void arrows();
    void holdingAnArrowRepeats();
    void keysStepTheFocusedBox();
    void closing_data();
    void closing();
    void helpKeepsTheDialogOpen();
    void adjustsOnePrinter_data();
    void adjustsOnePrinter();
    void calibrateFromSheet_data();
    void calibrateFromSheet();
    void readingsDialog();
};

// The dialog is 480 by 383. The original 347-pixel area keeps its boxes and buttons, and a
// 36-pixel strip below it holds the printer line and Calibrate from Sheet.
void TestPrintFineTune::laidOutAsDesigned() {
    TPrintFineTune d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Printer Fine-Tuning"));
    // The boxes and buttons keep their places; a strip of 36 below them names the printer and
    // holds Calibrate from Sheet.
    QCOMPARE(d.size(), QSize(480, 347 + 36));
    // The strip's parent starts exactly at y 347, directly under the original area, and the
    // printer line sits inside it.
    QVERIFY(d.PrinterLine->geometry().top() >= 0 && d.PrinterLine->parentWidget()->y() == 347);
    QCOMPARE(d.CalibrateButton->parentWidget(), d.PrinterLine->parentWidget());
    QVERIFY(d.CalibrateButton->geometry().right() < 480);
    // The printer name must end left of the Calibrate button, so the two never overlap.
    QVERIFY(d.PrinterLine->geometry().right() < d.CalibrateButton->x());
    QCOMPARE(d.font().family(), QStringLiteral("Arial"));
    QCOMPARE(d.font().pointSize(), 8);
    QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));

    struct Box {
        QPoint at;
        QString title, hint, explanation;
    };
    // The expected texts include their trailing spaces and line breaks and are compared exactly.
    const Box boxes[] = {
        {{16, 9},
         "Top Margin nudge",
         "Click here to increase (down arrow) or decrease\n(up arrow) the Top Margin nudge",
         "Increase or decrease to adjust where vertical printing starts. "},
        {{243, 9},
         "Left Margin nudge",
         "Click here to increase (down arrow) or decrease\n(up arrow) the Left Margin nudge",
         "Increase or decrease to adjust where horizontal printing starts. "},
        {{15, 147},
         "Vertical Spacing",
         "Click here to increase (down arrow) or decrease\n(up arrow) the vertical spacing between labels",
         "Increase or decrease to adjust vertical spacing between labels.( You may need to adjust this if "
         "printing \"creeps\" between the top and bottom labels.)"},
        {{243, 147},
         "Horizontal Spacing",
         "Click here to increase (down arrow) or decrease\n(up arrow) the horizontal spacing between labels",
         "Increase or decrease to adjust horizontal spacing between labels "},
    };
    // Every box is 222 by 135, with its spinner at 10,30 and a size of 23 by 39. The caption sits
    // at 44,35, just right of the spinner.
    for (int i = 0; i < 4; ++i) {
        QWidget *box = d.Boxes[i];
        QCOMPARE(box->geometry(), QRect(boxes[i].at, QSize(222, 135)));
        QCOMPARE(spinner(d, i)->parentWidget(), box);
        QCOMPARE(spinner(d, i)->geometry(), QRect(10, 30, 23, 39));
        QCOMPARE(spinner(d, i)->toolTip(), boxes[i].hint);
        QCOMPARE(caption(d, i)->pos(), QPoint(44, 35));
        QVERIFY(caption(d, i)->font().bold());
        QCOMPARE(caption(d, i)->font().pointSize(), 12);
        const QList<QLabel *> labels = labelsOf(box);
        QCOMPARE(labels.size(), 3);
        QLabel *title = labels[0];
        QLabel *explanation = labels[2];
        QCOMPARE(title->text(), boxes[i].title);
        QVERIFY(title->y() < 30);  // the title bar above the spinner
        QCOMPARE(title->width(), 216);
        QCOMPARE(explanation->text(), boxes[i].explanation);
        QVERIFY(explanation->wordWrap());
        QCOMPARE(explanation->height(), 61);
        // A 135-high box's last pixel row is 134, so a bottom of 131 leaves 3 rows for the border.
        // With a height of 61, the explanation starts at y 71.
        QCOMPARE(explanation->geometry().bottom(), 135 - 1 - 3);  // at the bottom, inside the border
        // Every word of the explanation fits its 61 pixels.
        QVERIFY(explanation->heightForWidth(explanation->width()) <= 61);
        // A one-line caption stays clear of the explanation.
        QVERIFY(caption(d, i)->y() + caption(d, i)->fontMetrics().lineSpacing() < explanation->y());
    }
    QCOMPARE(d.OKButton->text(), QStringLiteral("Ok"));
    QCOMPARE(d.OKButton->toolTip(), QStringLiteral("Click to save changes"));
    QVERIFY(d.OKButton->isDefault());
    QCOMPARE(d.Cancelbutton->text(), QStringLiteral("Cancel"));
    QCOMPARE(d.Cancelbutton->toolTip(), QStringLiteral("Click to cancel changes"));
    QCOMPARE(d.DefaultButton->text(), QStringLiteral("Default"));
    QCOMPARE(d.DefaultButton->toolTip(), QStringLiteral("Click to revert to defaults (no adjustments)"));
    QCOMPARE(d.Helpbutton->text(), QStringLiteral("Help"));
    // Left to right in the bottom panel of 53.
    QVERIFY(d.OKButton->x() < d.Cancelbutton->x());
    QVERIFY(d.Cancelbutton->x() < d.DefaultButton->x());
    QVERIFY(d.DefaultButton->x() < d.Helpbutton->x());
    // The bottom panel spans the full width from y 294 (347 - 53) to 346.
    QCOMPARE(d.OKButton->parentWidget()->geometry(), QRect(0, 347 - 53, 480, 53));
}

// The sign picks "Increase" or "Decrease" and the magnitude is printed over 1000; zero alone reads
// "None". INT_MIN has the magnitude 2147483648, which no int holds, yet the row expects it printed
// whole.
void TestPrintFineTune::nudgeCaption_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0 << "None";
    QTest::newRow("12") << 12 << "Increase by 12/1000\"";
    QTest::newRow("-3") << -3 << "Decrease by 3/1000\"";
    QTest::newRow("1") << 1 << "Increase by 1/1000\"";
    QTest::newRow("-1") << -1 << "Decrease by 1/1000\"";
    QTest::newRow("500") << 500 << "Increase by 500/1000\"";
    QTest::newRow("-500") << -500 << "Decrease by 500/1000\"";
    // Beyond the range (a hand-edited file): the same rule, so it says what printing uses.
    QTest::newRow("600") << 600 << "Increase by 600/1000\"";
    QTest::newRow("-1000") << -1000 << "Decrease by 1000/1000\"";
    QTest::newRow("most negative int") << INT_MIN << "Decrease by 2147483648/1000\"";
}

void TestPrintFineTune::nudgeCaption() {
    QFETCH(int, value);
    QFETCH(QString, caption);
    QCOMPARE(TPrintFineTune::NudgeCaption(value), caption);
}

// The first dialog checks that all four captions say "None" on a fresh zeroed start, read straight
// after show.
void TestPrintFineTune::opensOnTheGlobalsAllNone() {
    TPrintFineTune zeros;
    zeros.show();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(caption(zeros, i)->text(), QStringLiteral("None"));

    // These values lie outside -500..500 and one is INT_MIN. The dialog must open on them
    // unchanged rather than clamping them.
    setGlobals({12, -3, 600, INT_MIN});
    TPrintFineTune d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(working(d), (Offsets{12, -3, 600, INT_MIN}));
    QCOMPARE(d.lTopMarginNudge->text(), QStringLiteral("Increase by 12/1000\""));
    QCOMPARE(d.LLeftMarginNudge->text(), QStringLiteral("Decrease by 3/1000\""));
    QCOMPARE(d.LVerticalSpacing->text(), QStringLiteral("Increase by 600/1000\""));
    // The longest caption there is still shows whole inside its box (on two lines).
    QLabel *longest = d.LHorizontalSpacing;
    // The caption is wrapped at its own width within a tall 1000-pixel rectangle, and the result
    // must fit both the label and the box.
    const QRect text = longest->fontMetrics().boundingRect(QRect(0, 0, longest->width(), 1000),
                                                           Qt::TextWordWrap, longest->text());
    QVERIFY(text.width() <= longest->width());
    QVERIFY(text.height() <= longest->height());
    QVERIFY(longest->geometry().right() < d.Boxes[3]->width());
}

// The down arrow adds 1 and the up arrow subtracts 1, and values stop at ±500. From outside the
// range, a click toward it moves one step and a click away is ignored. For example, INT_MAX with
// "ud" goes to INT_MAX - 1, and the following down is refused because INT_MAX lies away from the
// range. An empty caption skips the caption check for the two extreme rows.
void TestPrintFineTune::arrows_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("clicks");  // d = down arrow, u = up arrow
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("caption");
    QTest::newRow("down arrow increases") << 0 << "d" << 1 << "Increase by 1/1000\"";
    QTest::newRow("up arrow from 0") << 0 << "u" << -1 << "Decrease by 1/1000\"";
    QTest::newRow("up then two down") << 0 << "udd" << 1 << "Increase by 1/1000\"";
    QTest::newRow("500 stays on down") << 500 << "d" << 500 << "Increase by 500/1000\"";
    QTest::newRow("-500 stays on up") << -500 << "u" << -500 << "Decrease by 500/1000\"";
    QTest::newRow("499 stops at 500") << 499 << "ddd" << 500 << "Increase by 500/1000\"";
    QTest::newRow("600 steps down by the up arrow") << 600 << "u" << 599 << "Increase by 599/1000\"";
    QTest::newRow("600 does not grow on down") << 600 << "d" << 600 << "Increase by 600/1000\"";
    QTest::newRow("-600 steps up by the down arrow") << -600 << "d" << -599 << "Decrease by 599/1000\"";
    QTest::newRow("-600 does not shrink on up") << -600 << "u" << -600 << "Decrease by 600/1000\"";
    QTest::newRow("most negative int moves toward the range") << INT_MIN << "dd" << INT_MIN + 2 << "";
    QTest::newRow("largest int moves toward the range") << INT_MAX << "ud" << INT_MAX - 1 << "";
}

void TestPrintFineTune::arrows() {
    QFETCH(int, start);
    QFETCH(QString, clicks);
    QFETCH(int, expected);
    QFETCH(QString, caption);
    // Each box on its own: the other three keep their values.
    for (int box = 0; box < 4; ++box) {
        // The other three fields hold 7, 8, 9 and 10, so a click that changes the wrong field
        // shows up as a mismatch.
        Offsets before{7, 8, 9, 10};
        std::int32_t *field[] = {&before.TopMarginNudge, &before.LeftMarginNudge, &before.VerticalSpacing,
                                 &before.HorizontalSpacing};
        *field[box] = start;
        setGlobals(before);
        TPrintFineTune d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QChar c : clicks)
            QTest::mouseClick(c == 'd' ? spinner(d, box)->downButton() : spinner(d, box)->upButton(),
                              Qt::LeftButton);
        Offsets after = before;
        std::int32_t *afterField[] = {&after.TopMarginNudge, &after.LeftMarginNudge, &after.VerticalSpacing,
                                      &after.HorizontalSpacing};
        *afterField[box] = expected;
        QCOMPARE(working(d), after);
        if (!caption.isEmpty())
            QCOMPARE(::caption(d, box)->text(), caption);
        // The arrows change only the working values. The shared offsets stay as they were until
        // Ok.
        QCOMPARE(globals(), before);  // only Ok stores
    }
}

void TestPrintFineTune::holdingAnArrowRepeats() {
    ManualClock clock;  // before the dialog: its buttons take their timers from it
    TPrintFineTune d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    TRptSpeedButton *down = d.VerticalSpacingSpinner->downButton();
    QTest::mousePress(down, Qt::LeftButton);
    // The press itself changes nothing. The first step comes at 400 ms, so at 399 ms the value is
    // still 0.
    clock.advance(399);
    QCOMPARE(d.WorkingVerticalSpacing, 0);
    clock.advance(1);
    QCOMPARE(d.WorkingVerticalSpacing, 1);
    QCOMPARE(d.LVerticalSpacing->text(), QStringLiteral("Increase by 1/1000\""));
    clock.advance(1000);  // ten more, one every 100 ms
    QCOMPARE(d.WorkingVerticalSpacing, 11);
    // Releasing adds one final step, so 0 goes to 1 at 400 ms, to 11 after ten 100 ms repeats, and
    // to 12 on release. After that the clock no longer drives anything.
    QTest::mouseRelease(down, Qt::LeftButton);  // and one for the release
    QCOMPARE(d.WorkingVerticalSpacing, 12);
    clock.advance(1000);
    QCOMPARE(d.WorkingVerticalSpacing, 12);

    // Held long enough, the value runs to the limit and stays there.
    TRptSpeedButton *up = d.LeftMarginSpinner->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    // At 400 ms plus 600 repeats the value would reach -601 or less, but it stops at -500 and the
    // release keeps it there.
    clock.advance(400 + 100 * 600);
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(d.WorkingLeftMarginNudge, -500);
    QCOMPARE(d.LLeftMarginNudge->text(), QStringLiteral("Decrease by 500/1000\""));
}

// Focus starts on the top spinner. The Down key adds 1 as the down arrow does, and Up subtracts 1.
// Tab moves focus to the left spinner, giving {1, -2, 0, 0}.
void TestPrintFineTune::keysStepTheFocusedBox() {
    TPrintFineTune d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    QCOMPARE(QApplication::focusWidget(), d.TopMarginSpinner);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.LeftMarginSpinner);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(working(d), (Offsets{1, -2, 0, 0}));
}

// Per the data, exec returns 1 after Ok or Enter and 2 after Cancel or Esc. Only those two close
// with the globals taking the working values.
void TestPrintFineTune::closing_data() {
    QTest::addColumn<QString>(
        "steps");  // D = Default, O = Ok, C = Cancel, E = Esc, R = Enter, d = a down arrow
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("stored");  // the globals took the working values
    QTest::newRow("Default then Cancel leaves every offset") << "DC" << 2 << false;
    QTest::newRow("Default then Ok stores zeros") << "DO" << 1 << true;
    QTest::newRow("arrow then Esc") << "dE" << 2 << false;
    QTest::newRow("arrow then Enter presses Ok") << "dR" << 1 << true;
    QTest::newRow("Ok at once stores what was there") << "O" << 1 << true;
}

void TestPrintFineTune::closing() {
    QFETCH(QString, steps);
    QFETCH(int, result);
    QFETCH(bool, stored);
    // Vertical spacing starts at 600, outside the range, so "Ok at once" also checks that an
    // out-of-range value is stored unchanged.
    const Offsets before{25, -40, 600, -3};
    setGlobals(before);
    Offsets seen{};
    // The working values are recorded only while the dialog is still visible, so seen holds them
    // as they were just before the closing step. For the "D" rows that means the zeros Default
    // set.
    whenModal([steps, &seen](TPrintFineTune &d) {
        for (QChar step : steps) {
            switch (step.toLatin1()) {
                case 'D':
                    QTest::mouseClick(d.DefaultButton, Qt::LeftButton);
                    break;
                case 'O':
                    QTest::mouseClick(d.OKButton, Qt::LeftButton);
                    break;
                case 'C':
                    QTest::mouseClick(d.Cancelbutton, Qt::LeftButton);
                    break;
                case 'E':
                    QTest::keyClick(&d, Qt::Key_Escape);
                    break;
                case 'R':
                    // Return goes to the focused spinner, not to the dialog, so it has to reach
                    // the default Ok button to close with 1.
                    QTest::keyClick(d.TopMarginSpinner, Qt::Key_Return);
                    break;
                case 'd':
                    QTest::mouseClick(d.TopMarginSpinner->downButton(), Qt::LeftButton);
                    break;
            }
            if (d.isVisible())
                seen = working(d);
        }
    });
    // The dialog is built after whenModal has scheduled its action. The single shot fires inside
    // exec and acts on this dialog.
    TPrintFineTune d;
    QCOMPARE(d.exec(), result);
    if (steps.startsWith('D')) {
        QCOMPARE(seen, (Offsets{0, 0, 0, 0}));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(caption(d, i)->text(), QStringLiteral("None"));
    }
    // After an Ok close, the globals must equal the dialog's final working values. These are the
    // zeros for "DO" and {26, -40, 600, -3} for "dR".
    QCOMPARE(globals(), stored ? working(d) : before);
}

void TestPrintFineTune::helpKeepsTheDialogOpen() {
    QList<int> topics;
    whenModal([&topics](TPrintFineTune &d) {
        // Replacing the help hook records the topic instead of opening anything, so the test can
        // check the dialog stays up.
        d.showHelpTopic = [&topics](int context) { topics << context; };
        QTest::mouseClick(d.Helpbutton, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.Cancelbutton, Qt::LeftButton);
    });
    TPrintFineTune d;
    QCOMPARE(d.exec(), 2);
    QCOMPARE(topics, QList<int>{1003});
}

// Every row clicks the top down arrow once and then presses Ok or Cancel. The printer name matches
// its entry ignoring letter case, and the entry keeps its stored spelling. A printer without an
// entry starts from the shared {1, 2, 3, 4} and gains {2, 2, 3, 4} as a new entry after Office. An
// empty name edits the shared values instead.
void TestPrintFineTune::adjustsOnePrinter_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("line");
    QTest::addColumn<Offsets>("opensOn");
    QTest::addColumn<bool>("ok");
    // Working values after one down arrow in the top box: Ok stores them for that printer alone.
    QTest::addColumn<Offsets>("fallbackAfter");
    QTest::addColumn<QList<PrinterOffsets>>("ownAfter");
    const Offsets fallback{1, 2, 3, 4};
    const PrinterOffsets office{QStringLiteral("Office"), {10, 20, 30, 40}};
    QTest::newRow("a printer with its own, named in other letter case")
        << "OFFICE"
        << "Adjusting printer: OFFICE" << Offsets{10, 20, 30, 40} << true << fallback
        << QList<PrinterOffsets>{{QStringLiteral("Office"), {11, 20, 30, 40}}};
    QTest::newRow("a printer without its own starts from the shared ones and gets its own")
        << "Label-Laser"
        << "Adjusting printer: Label-Laser" << fallback << true << fallback
        << QList<PrinterOffsets>{office, {QStringLiteral("Label-Laser"), {2, 2, 3, 4}}};
    QTest::newRow("no printer adjusts the shared ones")
        << ""
        << "Adjusting: every printer without adjustments of its own" << fallback << true
        << Offsets{2, 2, 3, 4} << QList<PrinterOffsets>{office};
    QTest::newRow("Cancel changes no printer") << "Office"
                                               << "Adjusting printer: Office" << Offsets{10, 20, 30, 40}
                                               << false << fallback << QList<PrinterOffsets>{office};
}

void TestPrintFineTune::adjustsOnePrinter() {
    QFETCH(QString, printer);
    QFETCH(QString, line);
    QFETCH(Offsets, opensOn);
    QFETCH(bool, ok);
    QFETCH(Offsets, fallbackAfter);
    QFETCH(QList<PrinterOffsets>, ownAfter);
    setGlobals({1, 2, 3, 4});
    GlobalPrinterOffsets = {{QStringLiteral("Office"), {10, 20, 30, 40}}};
    Offsets opened{};
    whenModal([ok, &opened](TPrintFineTune &d) {
        opened = working(d);
        QTest::mouseClick(d.TopMarginSpinner->downButton(), Qt::LeftButton);
        QTest::mouseClick(ok ? d.OKButton : d.Cancelbutton, Qt::LeftButton);
    });
    // The printer line is checked before exec, so it must be set when the dialog is constructed.
    TPrintFineTune d(nullptr, printer);
    QCOMPARE(d.PrinterLine->text(), line);
    QCOMPARE(d.exec(), ok ? 1 : 2);
    QCOMPARE(opened, opensOn);
    QCOMPARE(globals(), fallbackAfter);
    QCOMPARE(GlobalPrinterOffsets, ownAfter);
}

// From the opening values, the expected result moves top by -30, left by +40, vertical by +10 and
// horizontal by +30 on the 3 by 10 grid. A 0 by 0 grid disables the button, and clicking it then
// leaves everything as it was.
void TestPrintFineTune::calibrateFromSheet_data() {
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<std::optional<AlignmentReadings>>("readings");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<Offsets>("workingAfter");
    // Opened on {20, -15, -4, 7} for the printer (top, left, vertical, horizontal).
    QTest::newRow("3 x 10: the readings correct the values shown")
        << 3 << 10 << std::optional(AlignmentReadings{4, -3, 10, 6}) << true << Offsets{-10, 25, 6, 37};
    QTest::newRow("readings cancelled: nothing changes")
        << 3 << 10 << std::optional<AlignmentReadings>() << true << Offsets{20, -15, -4, 7};
    QTest::newRow("no page: not offered")
        << 0 << 0 << std::optional(AlignmentReadings{4, -3, 10, 6}) << false << Offsets{20, -15, -4, 7};
}

void TestPrintFineTune::calibrateFromSheet() {
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(std::optional<AlignmentReadings>, readings);
    QFETCH(bool, offered);
    QFETCH(Offsets, workingAfter);
    GlobalPrinterOffsets = {{QStringLiteral("Office"), {20, -15, -4, 7}}};
    TPrintFineTune d(nullptr, QStringLiteral("Office"));
    d.setLabelGrid(across, down);
    int asked = 0;
    // This stands in for the readings dialog and counts the calls, so the test also shows that a
    // disabled button never asks.
    d.askReadings = [&](QWidget *parent) {
        ++asked;
        // QCOMPARE returns from the enclosing function when it fails. This hook returns a value,
        // so the check runs in an immediately called lambda that returns void.
        [&] { QCOMPARE(parent, &d); }();
        return readings;
    };
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.CalibrateButton->isEnabled(), offered);
    QTest::mouseClick(d.CalibrateButton, Qt::LeftButton);
    QCOMPARE(asked, offered ? 1 : 0);
    QCOMPARE(working(d), workingAfter);
    QCOMPARE(d.lTopMarginNudge->text(), TPrintFineTune::NudgeCaption(workingAfter.TopMarginNudge));
    QCOMPARE(d.LHorizontalSpacing->text(), TPrintFineTune::NudgeCaption(workingAfter.HorizontalSpacing));
    // Stored only on Ok, as the printer's own.
    QCOMPARE(printOffsetsFor(QStringLiteral("Office")), (Offsets{20, -15, -4, 7}));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    QCOMPARE(printOffsetsFor(QStringLiteral("Office")), workingAfter);
    QCOMPARE(globals(), (Offsets{0, 0, 0, 0}));
}

void TestPrintFineTune::readingsDialog() {
    TAlignmentReadings d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    // Typed into each box in turn; the scales end at 0.20 inch, so the 5 of a typed 25 is refused.
    QCOMPARE(QApplication::focusWidget(), d.FirstAcross);
    const char *typed[] = {"4", "-3", "25", "-6"};
    QSpinBox *boxes[] = {d.FirstAcross, d.FirstDown, d.LastAcross, d.LastDown};
    for (int i = 0; i < 4; ++i) {
        // Selecting all makes the typed text replace the current value instead of being added to
        // it.
        boxes[i]->selectAll();
        QTest::keyClicks(boxes[i], QString::fromLatin1(typed[i]));
        // Commits the typed text to the box's value before readings() is read. Of "25", only the 2
        // is accepted.
        boxes[i]->interpretText();
    }
    const AlignmentReadings r = d.readings();
    QCOMPARE(r.firstAcross, 4);
    QCOMPARE(r.firstDown, -3);
    QCOMPARE(r.lastAcross, 2);
    QCOMPARE(r.lastDown, -6);
}

QTEST_MAIN(TestPrintFineTune)
#include "tst_printft.moc"
