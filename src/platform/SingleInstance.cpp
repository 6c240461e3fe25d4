#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QWidget>

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One line per connection: "forward", or "open " and the document's UTF-8 path in base64 (a
// path may hold any byte but NUL, a line end included); either may end in " token=" and the
// base64 of the later copy's activation token, which a Wayland desktop hands a program it starts
// so that the program may bring a window forward.
const QByteArray forwardRequest = QByteArrayLiteral("forward\n");
const QByteArray openPrefix = QByteArrayLiteral("open ");
const QByteArray tokenPrefix = QByteArrayLiteral(" token=");
constexpr int kMaxTokenLength = 1024;  // tokens are short printable strings

// A token as the desktop hands it over: printable ASCII without blanks, or nothing.
QByteArray usableToken(const QByteArray &token) {
    if (token.isEmpty() || token.size() > kMaxTokenLength)
        return {};
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return {};
    return token;
}
constexpr int kMaxRequest = 16 * 1024;  // room for the longest path Linux takes, in base64
constexpr int kConnectTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 5000;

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

SingleInstanceGuard::Answer SingleInstanceGuard::askRunningCopyForward(const QString &document) const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Answer::Nobody;
    // Someone else's socket is never another copy of ours.
    if (!peerIsThisUser(socket.socketDescriptor()))
        return Answer::Foreign;
    QByteArray request =
        document.isEmpty() ? forwardRequest.chopped(1) : openPrefix + document.toUtf8().toBase64();
    // This copy's activation token goes to the running copy, which needs it to come forward on
    // Wayland; this copy ends without a window and has no use for it.
    const QByteArray token = usableToken(qgetenv("XDG_ACTIVATION_TOKEN"));
    if (!token.isEmpty())
        request += tokenPrefix + token.toBase64();
    socket.write(request + '\n');
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return Answer::Forwarded;
}

InstanceStatus SingleInstanceGuard::claim(const QString &document) {
    if (isListening() || m_name.isEmpty())
        return InstanceStatus::First;
    // Two copies started at the same moment could both find nobody answering and both listen,
    // the second replacing the first one's live socket. Finding nobody and listening is done
    // under a lock that all copies of this name share, so the second copy finds the first. A lock
    // that cannot be had in time (or at all) only makes the start unguarded, never stops it.
    QLockFile lock(m_name + QStringLiteral(".lock"));  // beside the socket, in the private folder
    lock.tryLock(kLockTimeoutMs);
    switch (askRunningCopyForward(document)) {
        case Answer::Forwarded:
            return InstanceStatus::AnotherRunning;
        case Answer::Foreign:
            return InstanceStatus::First;  // run, unguarded, and leave their socket alone
        case Answer::Nobody:
            break;
    }
    if (m_beforeListen)
        m_beforeListen();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // The name is taken. A copy started at the same moment may have begun listening since
        // nobody answered above: its socket is live and stays. Only a socket that nobody answers
        // on, left by a copy that crashed, is stale and may go.
        const Answer answer = askRunningCopyForward(document);
        if (answer != Answer::Nobody) {
            delete m_server;
            m_server = nullptr;
            return answer == Answer::Forwarded ? InstanceStatus::AnotherRunning : InstanceStatus::First;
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
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();  // only this user's own copies may bring the window forward
            socket->deleteLater();
            continue;
        }
        // Only the one request line is read; anything longer is not one of ours.
        auto handle = [this, socket] {
            if (socket->bytesAvailable() > kMaxRequest) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            QByteArray request = socket->readLine(kMaxRequest + 1);
            socket->disconnectFromServer();
            m_activationToken.clear();
            if (const qsizetype at = request.indexOf(tokenPrefix); at >= 0 && request.endsWith('\n')) {
                const auto token = QByteArray::fromBase64Encoding(
                    request.mid(at + tokenPrefix.size()).chopped(1), QByteArray::AbortOnBase64DecodingErrors);
                if (token)
                    m_activationToken = QString::fromLatin1(usableToken(token.decoded));
                request = request.left(at) + '\n';
            }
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

void SingleInstanceGuard::onBroughtForward(QWidget *window) {
    const QPointer<QWidget> target(window);
    onBroughtForward([this, target] { bringWindowForward(target, m_activationToken); });
}

void SingleInstanceGuard::bringWindowForward(QWidget *window, const QString &activationToken) {
    if (!window)
        return;
    // Qt's Wayland platform activates a window with the token it finds here (and then drops
    // it); without one, a Wayland compositor may only mark the window as wanting attention.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
