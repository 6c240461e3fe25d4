// The single-instance guard, in-process: a second guard of the same name finds the first, asks it
// to come forward and reports AnotherRunning; other names and users do not meet; two copies
// started together end with one running; the window comes back as it was before minimising.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <QWidget>

#include <unistd.h>
#include <atomic>
#include <thread>

class TestSingleInstance : public QObject {
    Q_OBJECT
    static QString uniqueName() {
        return QStringLiteral("qm-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }

private slots:
    void secondCopyBringsTheFirstForward() {
        const QString name = uniqueName();
        SingleInstanceGuard first(name);
        int forwarded = 0;
        first.onBroughtForward([&] { ++forwarded; });
        QCOMPARE(first.claim(), InstanceStatus::First);
        QVERIFY(first.isListening());

        SingleInstanceGuard second(name);
        bool secondCalled = false;
        second.onBroughtForward([&] { secondCalled = true; });
        QCOMPARE(second.claim(), InstanceStatus::AnotherRunning);
        QVERIFY(!second.isListening());
        QTRY_COMPARE(forwarded, 1);

        SingleInstanceGuard third(name);
        QVERIFY(third.AnotherCopyRunning());
        QTRY_COMPARE(forwarded, 2);
        QVERIFY(!secondCalled);
    }

    void otherNameIsAnotherProgram() {
        SingleInstanceGuard first(uniqueName());
        QCOMPARE(first.claim(), InstanceStatus::First);
        SingleInstanceGuard other(uniqueName());
        QCOMPARE(other.claim(), InstanceStatus::First);
    }

    void endedFirstCopyFreesTheName() {
        const QString name = uniqueName();
        {
            SingleInstanceGuard first(name);
            QCOMPARE(first.claim(), InstanceStatus::First);
        }
        SingleInstanceGuard next(name);
        QCOMPARE(next.claim(), InstanceStatus::First);
    }

    void staleSocketOfACrashedCopyIsTakenOver() {
        const QString name = uniqueName();
        // A server that stops accepting leaves what a crashed copy leaves: a name nobody answers.
        {
            QLocalServer crashed;
            QVERIFY(crashed.listen(name));
            crashed.setMaxPendingConnections(0);
            crashed.close();
        }
        SingleInstanceGuard guard(name);
        QCOMPARE(guard.claim(), InstanceStatus::First);
        QVERIFY(guard.isListening());
    }

    // Two copies started at the same moment: the other copy gets going while this one has found
    // nobody and has not yet listened. Exactly one of the two may run.
    void copiesStartedTogetherLeaveOneRunning() {
        const QString name = uniqueName();
        SingleInstanceGuard late(name);
        std::atomic<bool> otherDone = false;
        InstanceStatus other = InstanceStatus::First;
        std::thread otherCopy;
        late.setBeforeListenForTesting([&] {
            otherCopy = std::thread([&] {
                SingleInstanceGuard early(name);
                other = early.claim();
                otherDone = true;
            });
            // Time enough for the other copy to listen, if nothing holds it back.
            for (int i = 0; i < 50 && !otherDone; ++i)
                QThread::msleep(10);
        });
        const InstanceStatus mine = late.claim();
        otherCopy.join();
        QCOMPARE(int(mine == InstanceStatus::First) + int(other == InstanceStatus::First), 1);
        QCOMPARE(mine, InstanceStatus::First);
        QVERIFY(late.isListening());
    }

    void minimisedWindowComesBackAsItWas_data() {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::newRow("maximized") << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState);
    }
    void minimisedWindowComesBackAsItWas() {
        QFETCH(Qt::WindowStates, before);
        QWidget window;
        window.setWindowState(before);
        window.show();
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        QVERIFY(window.isMinimized());
        const QString name = uniqueName();
        SingleInstanceGuard first(name);
        first.onBroughtForward(&window);
        QCOMPARE(first.claim(), InstanceStatus::First);
        SingleInstanceGuard second(name);
        QCOMPARE(second.claim(), InstanceStatus::AnotherRunning);
        QTRY_VERIFY(!window.isMinimized());
        QCOMPARE(window.windowState() & ~Qt::WindowActive, before);
        QVERIFY(window.isVisible());
    }

    void defaultNameHasProgramAndUser() {
        const QString name = SingleInstanceGuard::defaultServerName();
        QVERIFY(name.startsWith(QStringLiteral("tst_singleinstance-")));
        QCOMPARE(name, QStringLiteral("tst_singleinstance-") + QString::number(::getuid()));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
