// The single-instance guard, in-process: a second guard of the same name finds the first, asks it
// to come forward and reports AnotherRunning; other names and users do not meet; two copies
// started together end with one running; the window comes back as it was before minimising.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QTest>
#include <QUuid>
#include <QWidget>

#include <unistd.h>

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

    void copyStartedAtTheSameMomentKeepsItsSocket() {
        const QString name = uniqueName();
        SingleInstanceGuard early(name);
        int forwarded = 0;
        early.onBroughtForward([&] { ++forwarded; });
        SingleInstanceGuard late(name);
        // The other copy gets its socket up after this one found nobody and before it listens.
        late.setBeforeListenForTesting([&] { QCOMPARE(early.claim(), InstanceStatus::First); });
        QCOMPARE(late.claim(), InstanceStatus::AnotherRunning);
        QVERIFY(!late.isListening());
        QTRY_COMPARE(forwarded, 1);
        // The early copy's socket is still the one a later start reaches.
        SingleInstanceGuard third(name);
        QCOMPARE(third.claim(), InstanceStatus::AnotherRunning);
        QTRY_COMPARE(forwarded, 2);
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
