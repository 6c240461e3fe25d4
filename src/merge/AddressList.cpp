#include "merge/AddressList.h"

#include "platform/RegularFile.h"

#include <QStringDecoder>

namespace {

// Windows-1252's characters for the bytes 0x80..0x9F; the others are those of Latin-1. The five
// bytes the code page leaves undefined become U+FFFD.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// A file that is not text: a NUL, or a control character no text file holds. Names the line.
void refuseBinary(const QString &text) {
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            ++line;
        } else if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\f') {
            throw AddressListError(
                QStringLiteral("This file is not an address list: line %1 holds binary data.").arg(line));
        }
    }
}

// UTF-16 from a file may hold halves of surrogate pairs on their own, which no other encoding
// can carry: each becomes U+FFFD, as the UTF-8 decoder does with a broken sequence.
QString repairSurrogates(QString text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        else if (QChar::isSurrogate(c))
            text[i] = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

bool beginsWithVCard(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return QStringView(text).mid(i, 11).compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0;
}

}  // namespace

int AddressList::columnIndex(const QString &name) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString decodeListText(const QByteArray &bytes, bool *windows1252) {
    if (windows1252)
        *windows1252 = false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // A spreadsheet's "Unicode text": UTF-16 with its byte-order mark.
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        return repairSurrogates(decoder(bytes.mid(2)));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text = QString();  // not held while the other decoding is made
    if (windows1252)
        *windows1252 = true;
    return fromWindows1252(bytes);
}

AddressList readAddressList(QByteArray bytes, const ReadProgress &progress) {
    bool windows1252 = false;
    QString text = decodeListText(bytes, &windows1252);
    bytes = QByteArray();
    // The end-of-file mark old DOS programs wrote is no part of the list.
    if (text.endsWith(QChar(0x1A)))
        text.chop(1);
    refuseBinary(text);
    if (beginsWithVCard(text))
        return readVCards(text, progress, windows1252);
    return readCsv(std::move(text), progress);
}

AddressList readAddressListFile(const QString &path, const ReadProgress &progress) {
    const qint64 size = regularFileSize(path);
    if (size < 0)
        throw AddressListError(QStringLiteral("Cannot open file %1").arg(path));
    if (size > address_limits::kMaxFileBytes)
        throw AddressListError(
            QStringLiteral("The file %1 is larger than %2 MiB: this is not an address list.")
                .arg(path)
                .arg(address_limits::kMaxFileBytes / (1024 * 1024)));
    QFile file;
    if (!openRegularFile(file, path))
        throw AddressListError(QStringLiteral("Cannot open file %1").arg(path));
    QByteArray bytes = file.read(address_limits::kMaxFileBytes + 1);
    if (file.error() != QFile::NoError)
        throw AddressListError(QStringLiteral("Cannot read file %1: %2").arg(path, file.errorString()));
    if (bytes.size() > address_limits::kMaxFileBytes)
        throw AddressListError(
            QStringLiteral("The file %1 is larger than %2 MiB: this is not an address list.")
                .arg(path)
                .arg(address_limits::kMaxFileBytes / (1024 * 1024)));
    file.close();
    return readAddressList(std::move(bytes), progress);
}
