#pragma once
// An initialisation (profile) file with the semantics of the Windows private-profile functions:
// "[Section]" lines open sections, "key=value" lines follow. Sections and keys are matched without
// regard to letter case; the first of duplicate sections or keys wins. Every call opens, reads and
// closes the file, so nothing is held between calls; an object made with Access::Once instead
// reads the file once and keeps its writes until commit(), which rewrites the file once for many
// keys (loading and saving the preferences).
//
// Writing replaces only the one key's line and keeps every other byte of the file, line ends and
// comments included. A missing key is added after the last line of its section, a missing section
// is appended at the end of the file, a missing file is created (with LF line ends; an existing
// file keeps the line end style of its first line).
//
// Reading: the key and the value are taken without leading and trailing blanks (spaces, tabs), as
// Windows does, so "Size = 12 " reads 12. Lines end in LF, CR LF or CR. The file is decoded as
// UTF-8. Damaged content (binary bytes, NULs, endless lines, lines without "=") is read as far as
// it makes sense; whatever cannot be read gives the caller's default. Files larger than
// kMaxFileSize, and anything that is not a regular file (a FIFO, a device), are treated as
// unreadable (all defaults); larger files are refused for writing.

#include "platform/UserError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

// Raised when the file cannot be written; what() and message() give "Unable to write to <path>".
class ProfileWriteError : public UserError {
public:
    explicit ProfileWriteError(const QString &path);
    QString path() const { return m_path; }

private:
    QString m_path;
};

class ProfileFile {
public:
    // A real settings file holds a few placements, the preferences and five recent files: a few
    // kilobytes. Far beyond that it is damage, and reading or rewriting it would only cost time
    // and memory at every start and close.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
    static constexpr int kMaxStringLength = 1023;  // characters kept of a string value

    enum class Access { EachCall, Once };
    explicit ProfileFile(const QString &path, Access access = Access::EachCall)
        : m_path(path), m_once(access == Access::Once) {}
    QString fileName() const { return m_path; }

    // Missing key gives the default; an empty value is returned as empty. Cut to 1023 characters.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal with optional sign; "$" then hex digits; "0x"/"0X" then hex digits when the value has
    // more than two characters. Hex may use all 32 bits (0xFFFFFFFF reads -1). Anything else, an
    // empty value or a number outside 32 bits gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer; any value other than 0 is true. Non-numeric text gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // Every line of the first section of that name, in file order, without surrounding blanks;
    // empty lines and comment lines (first character ';') are left out. At most maxLines lines
    // are kept (all when negative); the scan stops there.
    QStringList readSectionLines(const QString &section, qsizetype maxLines = -1) const;
    bool sectionExists(const QString &section) const;
    // Every section in one pass, for a caller that reads many sections (each read above scans
    // the file): in file order, each name once, the first of duplicate sections only, with its
    // keys and values as readString reads them.
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> keys;  // in file order, duplicates kept
        // The first value of key (matched without regard to case), or nothing.
        std::optional<QString> value(const QString &key) const;
    };
    QList<Section> sections() const;
    // The names of sections().
    QStringList sectionNames() const;

    // All raise ProfileWriteError when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Removes every section of that name with all its lines. No file, no section: nothing happens.
    void eraseSection(const QString &section);
    // Access::Once: writes the changes made through this object in one rewrite. Raises
    // ProfileWriteError like the writes. Without a commit they are dropped.
    void commit();

    // The integer rules of readInteger on one value; false when the text is not a number.
    static bool parseInteger(const QString &text, int *result);

private:
    QByteArray load() const;
    void store(const QByteArray &content);
    void storeFile(const QByteArray &content) const;

    QString m_path;
    bool m_once = false;
    mutable bool m_loaded = false;
    mutable QByteArray m_content;  // Access::Once: the file as read, with the writes so far
    bool m_changed = false;
};
