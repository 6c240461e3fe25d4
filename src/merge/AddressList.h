#pragma once
// An address list read from a file: named columns and one row of values per address. Two kinds
// of file are read: CSV (comma-, semicolon- or tab-separated, a header row naming the columns)
// and vCard 3.0/4.0 (every card one row, in the columns of kVCardColumns).
//
// Text is UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order mark, and
// otherwise Windows-1252, the encoding spreadsheets on Windows write. Line breaks inside values
// are '\n'. A list that cannot be read throws AddressListError, whose message names the line.

#include "platform/UserError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

class AddressListError : public UserError {
public:
    using UserError::UserError;
};

namespace address_limits {
// A whole address is a few hundred characters; a value beyond 64 Ki characters is a damaged file,
// a file that is no list or a quote that was never closed, and would never fit a label anyway.
constexpr qsizetype kMaxValueCharacters = 64 * 1024;
// Some 300,000 addresses: far more than anyone prints as labels, small enough to hold.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxColumns = 1000;
}  // namespace address_limits

struct AddressList {
    QStringList columns;      // unique ignoring case, none empty
    QList<QStringList> rows;  // each exactly columns.size() values
    QList<int> rowLines;      // the file's line (from 1) where each row begins
    // Things read leniently and what was done about them ("Line 1: ..."), for the person to see.
    QStringList notes;
};

// The columns a vCard becomes, in this order.
inline const QStringList kVCardColumns = {QStringLiteral("Name"),   QStringLiteral("Organization"),
                                          QStringLiteral("Street"), QStringLiteral("City"),
                                          QStringLiteral("Region"), QStringLiteral("Postal Code"),
                                          QStringLiteral("Country")};

// The file's text: UTF-8 (its byte-order mark dropped), UTF-16 with a byte-order mark, or else
// Windows-1252.
QString decodeListText(const QByteArray &bytes);

// Each throws AddressListError for a list that cannot be read or holds no address.
AddressList readCsv(const QString &text);
AddressList readVCards(const QString &text);
// vCards when the text begins with BEGIN:VCARD (after blank lines), CSV otherwise.
AddressList readAddressList(const QByteArray &bytes);
// The same from a file; also refuses a file that is missing, not a regular file or too large.
AddressList readAddressListFile(const QString &path);
