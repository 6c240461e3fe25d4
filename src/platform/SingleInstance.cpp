#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace {
// One line per connection: "forward", or "open " and the document's UTF-8 path in base64 (a
// path may hold any byte but NUL, a line end included).
const QByteArray forwardRequest = QByteArrayLiteral("forward\n");
const QByteArray openPrefix = QByteArrayLiteral("open ");
constexpr int kMaxRequest = 16 * 1024;  // room for the longest path Linux takes, in base64
constexpr int kConnectTimeoutMs = 1000;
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

InstanceStatus SingleInstanceGuard::claim(const QString &document) {
    if (isListening())
        return InstanceStatus::First;
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            socket.write(document.isEmpty() ? forwardRequest
                                            : openPrefix + document.toUtf8().toBase64() + '\n');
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
        // Only the one request line is read; anything longer is not one of ours.
        auto handle = [this, socket] {
            if (socket->bytesAvailable() > kMaxRequest) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(kMaxRequest + 1);
            socket->disconnectFromServer();
            if (request == forwardRequest) {
                if (m_bringForward)
                    m_bringForward();
            } else if (request.startsWith(openPrefix) && request.endsWith('\n')) {
                const auto decoded = QByteArray::fromBase64Encoding(request.mid(openPrefix.size()).chopped(1),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (decoded && !decoded.decoded.isEmpty() && !decoded.decoded.contains('\0') && m_open)
                    m_open(QString::fromUtf8(decoded.decoded));
            }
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
