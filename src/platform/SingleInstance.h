#pragma once
// At most one running copy per program file name and user. The first copy listens on a local
// socket; a later copy connects, asks the first to come forward (or to open the document it was
// given) and reports AnotherRunning, after which the program ends with exit code 0 without
// showing a window.
//
// The socket lives in the user's private runtime folder, where no other user can put one, and
// a socket only counts as another copy when the process behind it runs as this user: another
// user can neither stop the program from starting nor see its launches.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QWidget;

enum class InstanceStatus { First, AnotherRunning };

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // The default name: the program file's name and the user id in the user's runtime folder,
    // e.g. "/run/user/1000/quillmark-1000"; empty when there is no private folder to be had.
    static QString defaultServerName();
    static QString serverNameFor(const QString &programFileName);
    // $XDG_RUNTIME_DIR when it is a folder of this user's that no one else may enter; otherwise
    // "quillmark-runtime-<uid>" in the temporary folder, made 0700 when missing and used only when it is
    // such a folder. Empty when neither is. Ends without a slash.
    static QString privateRuntimeFolder();

    explicit SingleInstanceGuard(const QString &serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // First: no other copy of this user answered; this one now listens (or, if listening fails,
    // or there is no private folder, or the name is held by another user's socket, runs
    // unguarded).
    // AnotherRunning: the running copy has been asked to come forward.
    // With a document (an absolute path), the running copy is asked to open it instead.
    InstanceStatus claim(const QString &document = QString());
    bool AnotherCopyRunning(const QString &document = QString()) {
        return claim(document) == InstanceStatus::AnotherRunning;
    }
    // Run in the first copy each time a later copy asks it to come forward.
    void onBroughtForward(std::function<void()> handler) { m_bringForward = std::move(handler); }
    // The usual handler: brings that window forward, keeping it maximized if it was.
    void onBroughtForward(QWidget *window);
    // Run in the first copy when a later copy hands over a document to open.
    void onOpenRequested(std::function<void(const QString &)> handler) { m_open = std::move(handler); }
    bool isListening() const;

    // Shows a window on top: un-minimises it to the state it had before (maximized stays
    // maximized), raises, activates; with the activation token a later copy handed over, where
    // the window system asks for one (Wayland's XDG activation).
    static void bringWindowForward(QWidget *window, const QString &activationToken = QString());
    // The activation token of the request being handled (empty when the later copy had none);
    // valid inside the handlers.
    QString activationToken() const { return m_activationToken; }

    // Runs between finding no running copy and starting to listen, where a copy started at the
    // same moment can get in first; lets a test put one there.
    void setBeforeListenForTesting(std::function<void()> hook) { m_beforeListen = std::move(hook); }

private:
    void acceptConnections();
    // True when a running copy answered on the name and was asked to come forward.
    enum class Answer { Nobody, Foreign, Forwarded };
    // Connects to the name: nobody there, a socket of another user's (left alone), or a copy of
    // ours that was asked to come forward (and to open the document, when one is given).
    Answer askRunningCopyForward(const QString &document) const;

    QString m_name;
    QLocalServer *m_server = nullptr;
    std::function<void()> m_bringForward;
    std::function<void()> m_beforeListen;
    std::function<void(const QString &)> m_open;
    QString m_activationToken;
};
