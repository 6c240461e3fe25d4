#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

namespace {
const QByteArray forwardRequest = QByteArrayLiteral("forward\n");
constexpr int kConnectTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 5000;
}  // namespace

QString SingleInstanceGuard::defaultServerName() {
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.isEmpty())
        program = QStringLiteral("quillmark");
    // Socket names become file names: keep them plain.
    for (QChar &c : program) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'_' && c != u'-')
            c = u'_';
    }
    return program + u'-' + QString::number(qulonglong(::getuid()));
}

SingleInstanceGuard::SingleInstanceGuard(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName) {}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_server)
        m_server->close();
}

bool SingleInstanceGuard::isListening() const {
    return m_server && m_server->isListening();
}

bool SingleInstanceGuard::askRunningCopyForward() const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(forwardRequest);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

InstanceStatus SingleInstanceGuard::claim() {
    if (isListening())
        return InstanceStatus::First;
    // Two copies started at the same moment could both find nobody answering and both listen,
    // the second replacing the first one's live socket. Finding nobody and listening is done
    // under a lock that all copies of this name share, so the second copy finds the first. A lock
    // that cannot be had in time (or at all) only makes the start unguarded, never stops it.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    lock.tryLock(kLockTimeoutMs);
    if (askRunningCopyForward())
        return InstanceStatus::AnotherRunning;
    if (m_beforeListen)
        m_beforeListen();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // The name is taken. A copy started at the same moment may have begun listening since
        // nobody answered above: its socket is live and stays. Only a socket that nobody answers
        // on, left by a copy that crashed, is stale and may go.
        if (askRunningCopyForward()) {
            delete m_server;
            m_server = nullptr;
            return InstanceStatus::AnotherRunning;
        }
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    return InstanceStatus::First;
}

void SingleInstanceGuard::acceptConnections() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only the request is read; anything longer is not one of ours.
        auto handle = [this, socket] {
            if (socket->bytesAvailable() > forwardRequest.size()) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(forwardRequest.size() + 1);
            if (request == forwardRequest && m_bringForward)
                m_bringForward();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

void SingleInstanceGuard::onBroughtForward(QWidget *window) {
    const QPointer<QWidget> target(window);
    onBroughtForward([target] { bringWindowForward(target); });
}

void SingleInstanceGuard::bringWindowForward(QWidget *window) {
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
