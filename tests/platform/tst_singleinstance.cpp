// The single-instance guard, in-process: a second guard of the same name finds the first, asks it
// to come forward and reports AnotherRunning; other names and users do not meet; two copies
// started together end with one running; the window comes back as it was before minimising.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <QWidget>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

// Each test uses a fresh uniqueName, so rows and runs never meet a socket left by another.
class TestSingleInstance : public QObject {
    Q_OBJECT
    static QString uniqueName() {
        // "qm-test-" followed by the first eight characters of a random UUID.
        return QStringLiteral("qm-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }

private slots:
    void secondCopyBringsTheFirstForward() {
        const QString name = uniqueName();
        SingleInstanceGuard first(name);
        int forwarded = 0;
        // Counts requests from later copies; it should run once for each of them and never in a
        // copy that lost the claim.
        first.onBroughtForward([&] { ++forwarded; });
        QCOMPARE(first.claim(), InstanceStatus::First);
        QVERIFY(first.isListening());

        SingleInstanceGuard second(name);
        bool secondCalled = false;
        second.onBroughtForward([&] { secondCalled = true; });
        QCOMPARE(second.claim(), InstanceStatus::AnotherRunning);
        QVERIFY(!second.isListening());
        // The request reaches the first guard through the event loop, so QTRY waits for it.
        QTRY_COMPARE(forwarded, 1);

        SingleInstanceGuard third(name);
        // AnotherCopyRunning is the boolean form of claim, and it forwards the first copy again.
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
        // With a path, the first copy's open callback runs and its bring-forward callback does
        // not, which is why forwarded stays 0.
        QVERIFY(second.AnotherCopyRunning(path));
        QTRY_COMPARE(opened, QStringList{path});
        QCOMPARE(forwarded, 0);
    }

    // A later copy started by a Wayland desktop hands its activation token to the first copy,
    // which needs it to come forward; with a document too; a token that is not a token is
    // dropped and the request still served.
    void activationTokenReachesTheFirstCopy_data() {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward") << QByteArray("kwin-1234_TIME5678") << QString() << "kwin-1234_TIME5678";
        QTest::newRow("open a document") << QByteArray("t0k3n") << "/home/ada/a b.QMK"
                                         << "t0k3n";
        QTest::newRow("none") << QByteArray() << QString() << QString();
        QTest::newRow("control characters dropped") << QByteArray("bad\ntoken") << QString() << QString();
        // Too long or with a control character, the token is dropped but the callback still runs
        // with an empty token, as in the "none" row.
        QTest::newRow("far too long dropped") << QByteArray(5000, 'x') << QString() << QString();
    }
    void activationTokenReachesTheFirstCopy() {
        QFETCH(QByteArray, token);
        QFETCH(QString, document);
        QFETCH(QString, expected);
        const QString name = uniqueName();
        SingleInstanceGuard first(name);
        QStringList tokens, opened;
        // The token is read inside the callbacks, while the request that carried it is being
        // served.
        first.onBroughtForward([&] { tokens << first.activationToken(); });
        first.onOpenRequested([&](const QString &path) {
            opened << path;
            tokens << first.activationToken();
        });
        QCOMPARE(first.claim(), InstanceStatus::First);

        const QByteArray before = qgetenv("XDG_ACTIVATION_TOKEN");
        if (token.isEmpty())
            qunsetenv("XDG_ACTIVATION_TOKEN");
        else
            qputenv("XDG_ACTIVATION_TOKEN", token);
        SingleInstanceGuard second(name);
        // The token is taken from XDG_ACTIVATION_TOKEN in this process while the request is sent,
        // so the variable must be set before this call.
        QVERIFY(second.AnotherCopyRunning(document));
        qputenv("XDG_ACTIVATION_TOKEN", before);
        // Exactly one entry: with a document only the open callback runs, and without one only the
        // bring-forward callback.
        QTRY_COMPARE(tokens, QStringList{expected});
        if (!document.isEmpty())
            QCOMPARE(opened, QStringList{document});

        // Coming forward hands the token to the window system, where Qt's Wayland platform
        // takes it (the offscreen platform of the tests leaves it there).
        if (!expected.isEmpty()) {
            QWidget window;
            qunsetenv("XDG_ACTIVATION_TOKEN");
            // Cleared beforehand, so the value read afterwards can only have been put there by
            // bringWindowForward.
            SingleInstanceGuard::bringWindowForward(&window, expected);
            const QByteArray handed = qgetenv("XDG_ACTIVATION_TOKEN");
            QCOMPARE(handed, expected.toLatin1());
            QVERIFY(window.isVisible());
            qputenv("XDG_ACTIVATION_TOKEN", before);
        }
    }

    // Requests that are not ours open nothing.
    void malformedRequestsAreIgnored_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("not base64") << QByteArray("open %%%\n");
        QTest::newRow("empty path") << QByteArray("open \n");
        // The path decodes to bytes holding a NUL, so it is refused after decoding.
        QTest::newRow("NUL in path") << QByteArray("open ") + QByteArray("a\0b", 3).toBase64() + '\n';
        QTest::newRow("other word") << QByteArray("close L2EuUU1L\n");
        QTest::newRow("token after another word") << QByteArray("close token=dA==\n");
        // 20000 bytes with no line end: the request never ends.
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
        // A raw socket writes the request bytes, bypassing the guard's own encoding.
        socket.write(request);
        // The first copy answers by closing the connection.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        // Neither callback may run for any of these requests.
        QCOMPARE(calls, 0);
    }

    void otherNameIsAnotherProgram() {
        SingleInstanceGuard first(uniqueName());
        QCOMPARE(first.claim(), InstanceStatus::First);
        SingleInstanceGuard other(uniqueName());
        // Different names never meet: both guards are first.
        QCOMPARE(other.claim(), InstanceStatus::First);
    }

    void endedFirstCopyFreesTheName() {
        const QString name = uniqueName();
        {
            SingleInstanceGuard first(name);
            QCOMPARE(first.claim(), InstanceStatus::First);
        }
        // Destroying the first guard must free the name for the next claim.
        SingleInstanceGuard next(name);
        QCOMPARE(next.claim(), InstanceStatus::First);
    }

    void staleSocketOfACrashedCopyIsTakenOver() {
        const QString name = uniqueName();
        // A server that stops accepting leaves what a crashed copy leaves: a name nobody answers.
        {
            QLocalServer crashed;
            QVERIFY(crashed.listen(name));
            // This server never answers; the claim below must still come out first and listen.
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
        // The hook runs inside late.claim(), after its lookup found nobody and before it listens;
        // a second copy is started from there.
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
        // Joined before any check, since the thread refers to locals of this function.
        otherCopy.join();
        QCOMPARE(int(mine == InstanceStatus::First) + int(other == InstanceStatus::First), 1);
        // Exactly one runs, and it is the copy that began first.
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
        // The widget form of the callback, which restores the window itself.
        first.onBroughtForward(&window);
        QCOMPARE(first.claim(), InstanceStatus::First);
        SingleInstanceGuard second(name);
        QCOMPARE(second.claim(), InstanceStatus::AnotherRunning);
        QTRY_VERIFY(!window.isMinimized());
        // WindowActive is masked off, since activation may or may not be reported; what remains
        // must be the state from before minimising.
        QCOMPARE(window.windowState() & ~Qt::WindowActive, before);
        QVERIFY(window.isVisible());
    }

    void defaultNameHasProgramAndUser() {
        const QString name = SingleInstanceGuard::defaultServerName();
        // The name is the private runtime folder, a slash, the application's name, a dash and the
        // user id.
        QCOMPARE(name, SingleInstanceGuard::privateRuntimeFolder() + QStringLiteral("/tst_singleinstance-") +
                           QString::number(::getuid()));
    }

    // The socket goes where no other user can put one: the runtime folder when it is private,
    // else a 0700 folder of the user's own in the temporary folder, never a folder someone else
    // made or opened up.
    void runtimeFolderIsPrivate_data() {
        QTest::addColumn<QString>("runtime");   // mode of $XDG_RUNTIME_DIR, or "unset"
        QTest::addColumn<QString>("fallback");  // state of <tmp>/quillmark-<uid> beforehand
        QTest::addColumn<QString>("expected");  // "runtime", "fallback" or "none"
        QTest::newRow("private runtime folder") << "0700"
                                                << "missing"
                                                << "runtime";
        QTest::newRow("runtime folder open to others") << "0755"
                                                       << "missing"
                                                       << "fallback";
        QTest::newRow("runtime folder unset") << "unset"
                                              << "missing"
                                              << "fallback";
        QTest::newRow("own fallback folder reused") << "unset"
                                                    << "0700"
                                                    << "fallback";
        QTest::newRow("fallback folder open to others") << "unset"
                                                        << "0777"
                                                        << "none";
        QTest::newRow("fallback name is a link") << "unset"
                                                 << "link"
                                                 << "none";
        QTest::newRow("fallback folder of another user") << "unset"
                                                         << "foreign"
                                                         << "none";
    }
    void runtimeFolderIsPrivate() {
        QFETCH(QString, runtime);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        // The "foreign" row hands the folder to uid 65534, which only root can do.
        if (fallback == "foreign" && ::getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir dir;
        const QString runtimeDir = dir.filePath("runtime");
        const QString tmp = dir.filePath("tmp");
        QVERIFY(QDir().mkpath(runtimeDir) && QDir().mkpath(tmp));
        // The fallback folder checked here is <tmp>/quillmark-runtime-<uid>.
        const QString own = tmp + "/quillmark-runtime-" + QString::number(::getuid());
        if (fallback == "link") {
            // A link pointing at a private folder must still be refused.
            QVERIFY(QFile::link(runtimeDir, own));
        } else if (fallback != "missing") {
            QVERIFY(QDir().mkpath(own));
            ::chmod(QFile::encodeName(own).constData(), fallback == "0777" ? 0777 : 0700);
            if (fallback == "foreign")
                QCOMPARE(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        }
        ::chmod(QFile::encodeName(runtimeDir).constData(), runtime == "0755" ? 0755 : 0700);
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
        // Points TMPDIR at the test's own tmp folder, so the fallback is created there.
        qputenv("TMPDIR", QFile::encodeName(tmp));
        const QString folder = SingleInstanceGuard::privateRuntimeFolder();
        const QString name = SingleInstanceGuard::serverNameFor("quillmark");
        SingleInstanceGuard guard(name);
        const InstanceStatus status = guard.claim();
        const bool listening = guard.isListening();
        // Restored before the checks, so a failing QCOMPARE does not leave the environment
        // changed.
        savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", savedRuntime);
        savedTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTmp);

        // Even without a usable folder, the copy still runs.
        QCOMPARE(status, InstanceStatus::First);
        if (expected == "none") {
            QCOMPARE(folder, QString());
            QCOMPARE(name, QString());
            QVERIFY(!listening);  // unguarded rather than exposed
            return;
        }
        QCOMPARE(folder, expected == "runtime" ? runtimeDir : own);
        QCOMPARE(name, folder + "/quillmark-" + QString::number(::getuid()));
        QVERIFY(listening);
        struct stat info {};
        // lstat inspects the folder itself rather than what a link points to; the mode must be
        // exactly 0700.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
    }

    // Another user's socket at the name, answering: not another copy. This copy runs (without a
    // guard) and leaves the socket alone.
    void foreignSocketIsNotAnotherCopy() {
        if (::getuid() != 0)
            QSKIP("running a socket as another user needs root");
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        const QString name = dir.filePath("quillmark-0");
        const QByteArray path = QFile::encodeName(name);
        int ready[2];
        // The parent waits for the child's byte, so the socket is already bound and listening
        // before claim.
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The other user: listens and never answers a request.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Copies at most one byte less than sun_path, so the zeroed address keeps its
            // terminating NUL.
            std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
            if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
                ::listen(fd, 8) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "r", 1);
            // Never calls accept, so connections queue and nothing ever answers.
            for (;;)
                ::pause();
        }
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        SingleInstanceGuard guard(name);
        // The claim runs while the child still listens; the child is killed only afterwards.
        const InstanceStatus status = guard.claim();
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QCOMPARE(status, InstanceStatus::First);
        // The guard must leave the other user's socket file in place.
        QVERIFY(QFileInfo::exists(name));  // not removed
    }
};

// QTEST_MAIN supplies the QApplication that the widget tests need.
QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
