// The auto-repeating button and the spin button made of two of them: one click on release, and
// while held a click after 400 ms and then every 100 ms, timed through the repeat clock seam, so
// time is stepped by hand here and nothing waits.
#include "platform/RptSpeedButton.h"
#include "platform/SpinButton.h"

#include "ManualClock.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A move with the left button held, as a drag over or off the button delivers it.
void dragTo(QWidget *widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

class TestAutoRepeat : public QObject {
    Q_OBJECT
private slots:
    void holdingRepeatsAfter400ThenEvery100_data();
    void holdingRepeatsAfter400ThenEvery100();
    void draggedOffClicksNothingUntilBack();
    void releaseStopsTheRepeat();
    void spinArrowsAndKeys();
};

void TestAutoRepeat::holdingRepeatsAfter400ThenEvery100_data() {
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<int>("clicks");  // including the one on release
    QTest::newRow("short press: one click") << 50 << 1;
    QTest::newRow("399 ms: still one") << 399 << 1;
    QTest::newRow("400 ms: first repeat") << 400 << 2;
    QTest::newRow("499 ms") << 499 << 2;
    QTest::newRow("500 ms: second repeat") << 500 << 3;
    QTest::newRow("one second: 7 repeats") << 1000 << 8;
    QTest::newRow("ten seconds") << 10000 << 1 + 97;
}

void TestAutoRepeat::holdingRepeatsAfter400ThenEvery100() {
    QFETCH(int, heldMs);
    QFETCH(int, clicks);
    ManualClock clock;
    TRptSpeedButton button;
    button.resize(25, 25);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(12, 12));
    clock.advance(heldMs);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(clicked.size(), clicks);
}

void TestAutoRepeat::draggedOffClicksNothingUntilBack() {
    ManualClock clock;
    TRptSpeedButton button;
    button.resize(25, 25);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(12, 12));
    clock.advance(450);
    QCOMPARE(clicked.size(), 1);
    dragTo(&button, QPoint(60, 12));
    QVERIFY(!button.isDown());
    clock.advance(300);
    QCOMPARE(clicked.size(), 1);  // held, but the pointer is off the button
    // Back over it: pressed again, so the first repeat comes 400 ms later.
    dragTo(&button, QPoint(12, 12));
    QVERIFY(button.isDown());
    clock.advance(399);
    QCOMPARE(clicked.size(), 1);
    clock.advance(1);
    QCOMPARE(clicked.size(), 2);
    // Let go off the button: no click for the release.
    dragTo(&button, QPoint(60, 12));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 12));
    QCOMPARE(clicked.size(), 2);
    QVERIFY(!button.repeating());
}

void TestAutoRepeat::releaseStopsTheRepeat() {
    ManualClock clock;
    TRptSpeedButton button;
    button.resize(25, 25);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button.repeating());
    clock.advance(650);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.size(), 4);  // 400, 500, 600 and the release
    clock.advance(5000);
    QCOMPARE(clicked.size(), 4);

    // Disabled while held: the repeat stops at once.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    button.setEnabled(false);
    clock.advance(1000);
    QCOMPARE(clicked.size(), 4);
}

void TestAutoRepeat::spinArrowsAndKeys() {
    ManualClock clock;
    TSpinButton spin;
    QCOMPARE(spin.size(), QSize(23, 39));
    // Up above down, each half the height.
    QCOMPARE(spin.upButton()->geometry(), QRect(0, 0, 23, 19));
    QCOMPARE(spin.downButton()->geometry(), QRect(0, 19, 23, 20));
    QSignalSpy up(&spin, &TSpinButton::UpClick);
    QSignalSpy down(&spin, &TSpinButton::DownClick);

    QTest::mouseClick(spin.downButton(), Qt::LeftButton);
    QCOMPARE(down.size(), 1);
    QTest::mousePress(spin.upButton(), Qt::LeftButton);
    clock.advance(700);  // 400, 500, 600, 700
    QTest::mouseRelease(spin.upButton(), Qt::LeftButton);
    QCOMPARE(up.size(), 5);
    QCOMPARE(down.size(), 1);

    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(down.size(), 2);
    QCOMPARE(up.size(), 6);
}

QTEST_MAIN(TestAutoRepeat)
#include "tst_autorepeat.moc"
