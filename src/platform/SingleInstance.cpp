#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray forwardRequest = QByteArrayLiteral("forward\n");
constexpr int kConnectTimeoutMs = 1000;

// A folder (not a link to one) owned by this user with no access for group or others.
bool isPrivateFolder(const QString &path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// True when the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return descriptor >= 0 &&
           ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == ::getuid();
}
}  // namespace

QString SingleInstanceGuard::privateRuntimeFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    while (runtime.size() > 1 && runtime.endsWith(u'/'))
        runtime.chop(1);
    if (isPrivateFolder(runtime))
        return runtime;
    const QString own =
        QDir::tempPath() + QStringLiteral("/quillmark-runtime-") + QString::number(qulonglong(::getuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700);  // fails harmlessly when it exists
    return isPrivateFolder(own) ? own : QString();
}

QString SingleInstanceGuard::defaultServerName() {
    return serverNameFor(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString SingleInstanceGuard::serverNameFor(const QString &programFileName) {
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    QString program = programFileName;
    if (program.isEmpty())
        program = QStringLiteral("quillmark");
    // Socket names become file names: keep them plain.
    for (QChar &c : program) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'_' && c != u'-')
            c = u'_';
    }
    return folder + u'/' + program + u'-' + QString::number(qulonglong(::getuid()));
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

InstanceStatus SingleInstanceGuard::claim() {
    if (isListening() || m_name.isEmpty())
        return InstanceStatus::First;
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            // Someone else's socket is never another copy of ours: run, unguarded, and leave
            // it alone.
            if (!peerIsThisUser(socket.socketDescriptor()))
                return InstanceStatus::First;
            socket.write(forwardRequest);
            socket.waitForBytesWritten(kConnectTimeoutMs);
            socket.disconnectFromServer();
            return InstanceStatus::AnotherRunning;
        }
    }
    // Nobody answered: a socket left by a copy that crashed is stale and may go.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    return InstanceStatus::First;
}

void SingleInstanceGuard::acceptConnections() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();  // only this user's own copies may bring the window forward
            socket->deleteLater();
            continue;
        }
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

void SingleInstanceGuard::bringWindowForward(QWidget *window) {
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
