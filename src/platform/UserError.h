#pragma once
// The base of every error that carries the message a person will see: a file that cannot be
// read or written (FilerError, ProfileWriteError), a print job that failed (PrintError), an
// address list or merge that cannot be used (AddressListError, MergeError). Commands catch them at
// their boundary and show message(); what() gives the same text in UTF-8.

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

class UserError : public std::exception {
public:
    explicit UserError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
