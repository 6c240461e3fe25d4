// The single-instance guard, in-process: a second guard of the same name finds the first, asks it
// to come forward and reports AnotherRunning; other names and users do not meet.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QUuid>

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

    // The document's path arrives whole, whatever bytes it holds.
    void laterCopyHandsOverADocument_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("/home/ada/LF000000.QMK");
        QTest::newRow("spaces and non-ASCII") << QStringLiteral("/home/ada/Étiquettes d'été/Noël 2026.QMK");
        QTest::newRow("line end in a name") << QStringLiteral("/tmp/two\nlines.QMK");
        QTest::newRow("long") << QStringLiteral("/") + QString(4000, u'x') + QStringLiteral(".QMK");
    }
    void laterCopyHandsOverADocument() {
        QFETCH(QString, path);
        const QString name = uniqueName();
        SingleInstanceGuard first(name);
        QStringList opened;
        int forwarded = 0;
        first.onOpenRequested([&](const QString &document) { opened << document; });
        first.onBroughtForward([&] { ++forwarded; });
        QCOMPARE(first.claim(), InstanceStatus::First);

        SingleInstanceGuard second(name);
        QVERIFY(second.AnotherCopyRunning(path));
        QTRY_COMPARE(opened, QStringList{path});
        QCOMPARE(forwarded, 0);
    }

    // Requests that are not ours open nothing.
    void malformedRequestsAreIgnored_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("not base64") << QByteArray("open %%%\n");
        QTest::newRow("empty path") << QByteArray("open \n");
        QTest::newRow("NUL in path") << QByteArray("open ") + QByteArray("a\0b", 3).toBase64() + '\n';
        QTest::newRow("other word") << QByteArray("close L2EuUU1L\n");
        QTest::newRow("endless") << QByteArray("open ") + QByteArray(20000, 'A');
    }
    void malformedRequestsAreIgnored() {
        QFETCH(QByteArray, request);
        const QString name = uniqueName();
        SingleInstanceGuard first(name);
        int calls = 0;
        first.onOpenRequested([&](const QString &) { ++calls; });
        first.onBroughtForward([&] { ++calls; });
        QCOMPARE(first.claim(), InstanceStatus::First);
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(1000));
        socket.write(request);
        // The first copy answers by closing the connection.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(calls, 0);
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

    void defaultNameHasProgramAndUser() {
        const QString name = SingleInstanceGuard::defaultServerName();
        QVERIFY(name.startsWith(QStringLiteral("tst_singleinstance-")));
        QCOMPARE(name, QStringLiteral("tst_singleinstance-") + QString::number(::getuid()));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
