// Speed buttons: one click per press, and the auto-repeat's pauses (400 ms, then every
// 100 ms) for as long as the button is held with the pointer over it.

#include "ManualRepeatTimer.h"
#include "platform/SpeedButtons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget *w) {
    sendMouse(w, QEvent::MouseButtonPress, w->rect().center(), Qt::LeftButton);
}
void moveTo(QWidget *w, QPoint at) {
    sendMouse(w, QEvent::MouseMove, at, Qt::LeftButton);
}
void release(QWidget *w, QPoint at) {
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

}  // namespace

class TestSpeedButtons : public QObject {
    Q_OBJECT
private slots:
    void repeatFollowsThePauses_data();
    void repeatFollowsThePauses();
    void pointerAwayHoldsTheRepeat();
    void plainButtonClicksOncePerPress();
};

void TestSpeedButtons::repeatFollowsThePauses_data() {
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<int>("clicks");  // after the release over the button
    QTest::newRow("short press") << 50 << 1;
    QTest::newRow("just under the first pause") << 399 << 1;
    QTest::newRow("first pause over") << 400 << 2;
    QTest::newRow("one repeat after it") << 500 << 3;
    QTest::newRow("a second held") << 1000 << 8;
}

void TestSpeedButtons::repeatFollowsThePauses() {
    QFETCH(int, heldMs);
    QFETCH(int, clicks);
    ManualClock clock;
    TRptSpeedButton button;
    button.resize(25, 25);
    button.show();
    QCOMPARE(button.InitialPause, 400);
    QCOMPARE(button.RepeatPause, 100);
    QSignalSpy spy(&button, &QAbstractButton::clicked);
    press(&button);
    clock.advance(heldMs);
    QCOMPARE(spy.size(), clicks - 1);
    release(&button, button.rect().center());
    QCOMPARE(spy.size(), clicks);
    QVERIFY(!clock.anyActive());
    clock.advance(1000);
    QCOMPARE(spy.size(), clicks);  // nothing after the release
}

// Held down with the pointer away from the button, nothing repeats; back over it, the repeat
// goes on; released away from it, no further click and the repeat ends.
void TestSpeedButtons::pointerAwayHoldsTheRepeat() {
    ManualClock clock;
    TRptSpeedButton button;
    button.resize(25, 25);
    button.show();
    QSignalSpy spy(&button, &QAbstractButton::clicked);
    press(&button);
    clock.advance(450);
    QCOMPARE(spy.size(), 1);
    moveTo(&button, QPoint(200, 200));
    clock.advance(300);
    QCOMPARE(spy.size(), 1);
    moveTo(&button, button.rect().center());
    clock.advance(100);
    QCOMPARE(spy.size(), 2);
    moveTo(&button, QPoint(200, 200));
    release(&button, QPoint(200, 200));
    QCOMPARE(spy.size(), 2);
    QVERIFY(!clock.anyActive());
}

void TestSpeedButtons::plainButtonClicksOncePerPress() {
    ManualClock clock;
    TPSpeedButton button;
    button.resize(25, 25);
    button.show();
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QSignalSpy spy(&button, &QAbstractButton::clicked);
    press(&button);
    clock.advance(2000);
    release(&button, button.rect().center());
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(TestSpeedButtons)
#include "tst_speedbuttons.moc"
