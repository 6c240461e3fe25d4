#pragma once
// An address list read from a file: named columns and one row of values per address. Two kinds
// of file are read: CSV (comma-, semicolon- or tab-separated, a header row naming the columns)
// and vCard 3.0/4.0 (every card one row, in the columns of kVCardColumns).
//
// Text is UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order mark, and
// otherwise Windows-1252, the encoding spreadsheets on Windows write. Line breaks inside values
// are '\n'. A list that cannot be read throws AddressListError, whose message names the line.
//
// Cost: reading holds the file's bytes until they are decoded, then the decoded text (two bytes
// a character), over which CSV rows are written in place; vCards become rows of their own, no
// longer than their text. Each row adds 8 bytes. Peak memory stays under 4 times the file's size
// plus 64 MiB for every file the size limit lets in; bench/bench_addresslist measures it.

#include "merge/AddressRows.h"

#include "platform/UserError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class AddressListError : public UserError {
public:
    explicit AddressListError(QString message, bool cancelled = false)
        : UserError(std::move(message)), m_cancelled(cancelled) {}
    // Reading stopped because the person cancelled it, not because the file is wrong.
    bool cancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

// How far reading has come, for a progress bar, and a way to stop it. The callback gets the
// characters read and the characters in all, and returns false to cancel: reading then throws
// AddressListError with cancelled() true. Called from the reading thread.
struct ReadProgress {
    static constexpr qsizetype kStepCharacters = 256 * 1024;
    std::function<bool(qsizetype done, qsizetype total)> callback;
    void report(qsizetype done, qsizetype total) const {
        if (callback && !callback(done, total))
            throw AddressListError(QStringLiteral("Reading the address list was cancelled."), true);
    }
};

namespace address_limits {
// A whole address is a few hundred characters; a value beyond 64 Ki characters is a damaged file,
// a file that is no list or a quote that was never closed, and would never fit a label anyway.
constexpr qsizetype kMaxValueCharacters = 64 * 1024;
// Some 300,000 addresses: far more than anyone prints as labels, small enough to hold.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxColumns = 1000;
// A million addresses are 33,000 sheets of 30 labels. Bounds the rows' bookkeeping (8 bytes a
// row) for a file of one-letter rows.
constexpr qsizetype kMaxRows = 1000000;
}  // namespace address_limits

struct AddressList {
    QStringList columns;  // unique ignoring case, none empty
    AddressRows rows;     // each exactly columns.size() values, and the line where it begins
    // Things read leniently and what was done about them ("Line 1: ..."), for the person to see.
    QStringList notes;

    // Index of the column of that name ignoring case, or -1.
    int columnIndex(const QString &name) const;
};

// The columns a vCard becomes, in this order.
inline const QStringList kVCardColumns = {QStringLiteral("Name"),   QStringLiteral("Organization"),
                                          QStringLiteral("Street"), QStringLiteral("City"),
                                          QStringLiteral("Region"), QStringLiteral("Postal Code"),
                                          QStringLiteral("Country")};

// The file's text: UTF-8 (its byte-order mark dropped), UTF-16 with a byte-order mark, or else
// Windows-1252 (then *windows1252 is set, when given).
QString decodeListText(const QByteArray &bytes, bool *windows1252 = nullptr);

// Each throws AddressListError for a list that cannot be read or holds no address. The CSV
// reader writes its rows over the text it is given. windows1252: the text was decoded as
// Windows-1252, so a vCard's CHARSET may say what its bytes really were.
AddressList readCsv(QString text, const ReadProgress &progress = {});
AddressList readVCards(const QString &text, const ReadProgress &progress = {}, bool windows1252 = false);
// vCards when the text begins with BEGIN:VCARD (after blank lines), CSV otherwise. The bytes are
// released once decoded.
AddressList readAddressList(QByteArray bytes, const ReadProgress &progress = {});
// The same from a file; also refuses a file that is missing, not a regular file or too large.
AddressList readAddressListFile(const QString &path, const ReadProgress &progress = {});
