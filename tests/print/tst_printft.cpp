// The printer fine-tuning dialog driven by clicks and keys: its boxes as laid out, the captions,
// the arrows within -500..500 (and toward it from outside), auto-repeat through the repeat
// clock, Default, Ok, Cancel, Esc, Enter and Help.
#include "platform/PrintOffsets.h"
#include "platform/RptSpeedButton.h"
#include "platform/SpinButton.h"
#include "print/Printft.h"

#include "ManualClock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <climits>

namespace {

using Offsets = PrintOffsets;

Offsets globals() {
    return GlobalPrintOffsets;
}
void setGlobals(const Offsets &o) {
    GlobalPrintOffsets = o;
}
Offsets working(const TPrintFineTune &d) {
    return {d.WorkingTopMarginNudge, d.WorkingLeftMarginNudge, d.WorkingVerticalSpacing,
            d.WorkingHorizontalSpacing};
}

TSpinButton *spinner(TPrintFineTune &d, int box) {
    TSpinButton *all[] = {d.TopMarginSpinner, d.LeftMarginSpinner, d.VerticalSpacingSpinner,
                          d.HorizontalSpacingSpinner};
    return all[box];
}
QLabel *caption(TPrintFineTune &d, int box) {
    QLabel *all[] = {d.lTopMarginNudge, d.LLeftMarginNudge, d.LVerticalSpacing, d.LHorizontalSpacing};
    return all[box];
}

QList<QLabel *> labelsOf(QWidget *box) {
    return box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
}

// Runs action on the modal dialog once it is up. A failed check inside leaves the dialog open:
// it is closed then, so exec returns.
void whenModal(std::function<void(TPrintFineTune &)> action) {
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<TPrintFineTune *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QApplication::setActiveWindow(dialog);
        action(*dialog);
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

}  // namespace

class TestPrintFineTune : public QObject {
    Q_OBJECT
private slots:
    void init() { setGlobals({0, 0, 0, 0}); }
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
};

void TestPrintFineTune::laidOutAsDesigned() {
    TPrintFineTune d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Printer Fine-Tuning"));
    QCOMPARE(d.size(), QSize(480, 347));
    QCOMPARE(d.font().family(), QStringLiteral("Arial"));
    QCOMPARE(d.font().pointSize(), 8);
    QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));

    struct Box {
        QPoint at;
        QString title, hint, explanation;
    };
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
    QCOMPARE(d.OKButton->parentWidget()->geometry(), QRect(0, 347 - 53, 480, 53));
}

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

void TestPrintFineTune::opensOnTheGlobalsAllNone() {
    TPrintFineTune zeros;
    zeros.show();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(caption(zeros, i)->text(), QStringLiteral("None"));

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
    const QRect text = longest->fontMetrics().boundingRect(QRect(0, 0, longest->width(), 1000),
                                                           Qt::TextWordWrap, longest->text());
    QVERIFY(text.width() <= longest->width());
    QVERIFY(text.height() <= longest->height());
    QVERIFY(longest->geometry().right() < d.Boxes[3]->width());
}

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
    clock.advance(399);
    QCOMPARE(d.WorkingVerticalSpacing, 0);
    clock.advance(1);
    QCOMPARE(d.WorkingVerticalSpacing, 1);
    QCOMPARE(d.LVerticalSpacing->text(), QStringLiteral("Increase by 1/1000\""));
    clock.advance(1000);  // ten more, one every 100 ms
    QCOMPARE(d.WorkingVerticalSpacing, 11);
    QTest::mouseRelease(down, Qt::LeftButton);  // and one for the release
    QCOMPARE(d.WorkingVerticalSpacing, 12);
    clock.advance(1000);
    QCOMPARE(d.WorkingVerticalSpacing, 12);

    // Held long enough, the value runs to the limit and stays there.
    TRptSpeedButton *up = d.LeftMarginSpinner->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    clock.advance(400 + 100 * 600);
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(d.WorkingLeftMarginNudge, -500);
    QCOMPARE(d.LLeftMarginNudge->text(), QStringLiteral("Decrease by 500/1000\""));
}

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
    const Offsets before{25, -40, 600, -3};
    setGlobals(before);
    Offsets seen{};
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
    TPrintFineTune d;
    QCOMPARE(d.exec(), result);
    if (steps.startsWith('D')) {
        QCOMPARE(seen, (Offsets{0, 0, 0, 0}));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(caption(d, i)->text(), QStringLiteral("None"));
    }
    QCOMPARE(globals(), stored ? working(d) : before);
}

void TestPrintFineTune::helpKeepsTheDialogOpen() {
    QList<int> topics;
    whenModal([&topics](TPrintFineTune &d) {
        d.showHelpTopic = [&topics](int context) { topics << context; };
        QTest::mouseClick(d.Helpbutton, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.Cancelbutton, Qt::LeftButton);
    });
    TPrintFineTune d;
    QCOMPARE(d.exec(), 2);
    QCOMPARE(topics, QList<int>{1003});
}

QTEST_MAIN(TestPrintFineTune)
#include "tst_printft.moc"
