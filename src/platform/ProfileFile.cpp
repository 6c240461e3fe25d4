/*
 * Reads and rewrites an ini-style file as raw bytes. lineAt splits the data into physical lines,
 * and parseLine sorts each into a section header, a key or anything else. findSection turns that
 * into the byte range of a section. Readers decode only the names and values they return, as
 * UTF-8. Writers splice bytes into the buffer, so every other byte stays as it was. load and store
 * are the only ways to the file, so the Access::Once cache and the per-call reads sit behind those
 * two.
 */
#include "ProfileFile.h"
#include "RegularFile.h"

#include "Log.h"
#include "WholeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

// storeFile and writeString pass the absolute path, so the message and path() name the file in
// full.
ProfileWriteError::ProfileWriteError(const QString &path)
    : UserError(QStringLiteral("Unable to write to %1").arg(path)), m_path(path) {}

namespace {

// Only space and tab count as blanks, so any other byte, a NUL included, stays part of a name or
// value.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One physical line of the file: [start, end) is its text, [end, next) its line end.
struct Line {
    qsizetype start;
    qsizetype end;
    // next equals end only on a last line that has no line end; writeString relies on this to
    // decide where the line end goes.
    qsizetype next;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;  // section name or key, without surrounding blanks
    // Byte offsets into the whole data, already trimmed; they mean something only for a Key.
    qsizetype valueStart = 0, valueEnd = 0;
};

// A CR LF pair is one line end, while LF then CR is two. For "a\r\nb" from 0 this gives end 1 and
// next 3. For "a\n\rb" it gives next 2, and the CR ends an empty line. Text with no line end at
// all gives next == end == size.
Line lineAt(const QByteArray &data, qsizetype start) {
    const qsizetype size = data.size();
    const char *p = data.constData();
    qsizetype end = start;
    while (end < size && p[end] != '\n' && p[end] != '\r')
        ++end;
    qsizetype next = end;
    if (next < size && p[next] == '\r')
        ++next;
    // After a CR this takes the LF that follows it. With no CR it takes a lone LF. A second LF is
    // left to start the next line.
    if (next < size && p[next] == '\n' && (next == end || p[next - 1] == '\r'))
        ++next;
    return {start, end, next};
}

// Narrows [from, to) in place; from never passes to, so an all-blank range ends with from == to.
void trim(const char *p, qsizetype &from, qsizetype &to) {
    while (from < to && isBlank(p[from]))
        ++from;
    while (to > from && isBlank(p[to - 1]))
        --to;
}

// Blank lines and lines whose first non-blank is ';' are Other. A header's name runs to the first
// ']' or, with none, to the line end, so "[ Fonts " names Fonts. A key needs an '=' and ends at
// the first one, so "a=b=c" gives key a and value "b=c", and "=x" is a Key with an empty name.
ParsedLine parseLine(const QByteArray &data, const Line &line) {
    ParsedLine result;
    const char *p = data.constData();
    qsizetype from = line.start, to = line.end;
    trim(p, from, to);
    if (from == to || p[from] == ';')
        return result;
    if (p[from] == '[') {
        qsizetype nameEnd = from + 1;
        while (nameEnd < to && p[nameEnd] != ']')
            ++nameEnd;
        qsizetype nameStart = from + 1;
        trim(p, nameStart, nameEnd);
        result.kind = LineKind::Section;
        result.name = QString::fromUtf8(p + nameStart, nameEnd - nameStart);
        return result;
    }
    qsizetype equals = from;
    while (equals < to && p[equals] != '=')
        ++equals;
    if (equals == to)
        return result;  // no "=": not a key
    qsizetype keyEnd = equals;
    qsizetype keyStart = from;
    trim(p, keyStart, keyEnd);
    result.kind = LineKind::Key;
    result.name = QString::fromUtf8(p + keyStart, keyEnd - keyStart);
    result.valueStart = equals + 1;
    result.valueEnd = to;
    trim(p, result.valueStart, result.valueEnd);
    return result;
}

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section lies, as byte offsets: its header line, its first line after the header, and the
// start of the next section header (or the end of the data).
struct SectionRange {
    // -1 means not found. body equals end when the header is followed directly by the next header
    // or by the end of the data.
    qsizetype header = -1;
    qsizetype body = -1;
    qsizetype end = -1;
    bool found() const { return header >= 0; }
};

// from must be the start of a line. For "a" in "[A]\nx=1\n[B]\n" this gives header 0, body 4 and
// end 8. Only the first match after from is returned; a later duplicate is found by searching
// again from a later offset.
SectionRange findSection(const QByteArray &data, const QString &section, qsizetype from) {
    SectionRange range;
    for (qsizetype at = from; at < data.size();) {
        const Line line = lineAt(data, at);
        const ParsedLine parsed = parseLine(data, line);
        if (parsed.kind == LineKind::Section) {
            if (range.found()) {
                range.end = line.start;
                return range;
            }
            if (sameName(parsed.name, section)) {
                range.header = line.start;
                range.body = line.next;
            }
        }
        at = line.next;
    }
    if (range.found())
        range.end = data.size();
    return range;
}

// New lines copy the first line's terminator, so a CR LF file stays CR LF; an empty file, or a
// single line without an end, gives LF.
QByteArray lineEndOf(const QByteArray &data) {
    const Line first = lineAt(data, 0);
    if (first.next > first.end)
        return data.mid(first.end, first.next - first.end);
    return QByteArrayLiteral("\n");
}

// Keys and values may not break the line structure.
QByteArray oneLine(const QString &text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// The limit is checked after every digit, so v is at most 0xFFFFFFFF before each multiply and
// v*16+15 cannot overflow. A non-ASCII digit that isDigit accepts gives a d above base and fails.
// On failure *value is left untouched.
bool parseDigits(QStringView digits, int base, quint64 limit, quint64 *value) {
    if (digits.isEmpty())
        return false;
    quint64 v = 0;
    for (QChar c : digits) {
        const int d = c.isDigit() ? c.unicode() - '0'
                      : (c.toLower() >= u'a' && c.toLower() <= u'f' && base == 16)
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= base)
            return false;
        v = v * quint64(base) + quint64(d);
        if (v > limit)
            return false;
    }
    *value = v;
    return true;
}

}  // namespace

// The "0x" prefix is looked for before any sign, so "-0x10" fails while "-$10" reads -16. "0x"
// alone falls through to decimal and fails on the x. "0xFFFFFFFF" gives 4294967295, which becomes
// -1. The decimal limit allows "-2147483648" but refuses "2147483648".
bool ProfileFile::parseInteger(const QString &text, int *result) {
    const QStringView t = QStringView(text).trimmed();
    quint64 v = 0;
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
        if (parseDigits(t.mid(2), 16, 0xFFFFFFFFull, &v)) {
            *result = int(quint32(v));
            return true;
        }
        return false;
    }
    QStringView rest = t;
    bool negative = false;
    if (!rest.isEmpty() && (rest[0] == u'-' || rest[0] == u'+')) {
        negative = rest[0] == u'-';
        rest = rest.mid(1);
    }
    if (!rest.isEmpty() && rest[0] == u'$') {
        if (!parseDigits(rest.mid(1), 16, 0xFFFFFFFFull, &v))
            return false;
        // The negation wraps within 32 bits: "-$1" gives 0 - 1 = 0xFFFFFFFF, which is -1.
        const quint32 bits = negative ? quint32(0u - quint32(v)) : quint32(v);
        *result = int(bits);
        return true;
    }
    if (!parseDigits(rest, 10, negative ? 2147483648ull : 2147483647ull, &v))
        return false;
    *result = negative ? int(-qint64(v)) : int(v);
    return true;
}

// With Access::Once the first read is cached, and later calls and stores use the cache. A missing,
// non-regular or oversized file caches empty data, so every read gives its default for the rest of
// the object's life.
QByteArray ProfileFile::load() const {
    if (m_once && m_loaded)
        return m_content;
    QByteArray data;
    QFile file;
    if (openRegularFile(file, m_path)) {
        const qint64 size = file.size();
        if (size <= kMaxFileSize)
            data = file.read(size);
    }
    if (m_once) {
        m_content = data;
        m_loaded = true;
    }
    return data;
}

// EachCall writes at once and may throw here; Once only updates the cache, so a write error shows
// at commit.
void ProfileFile::store(const QByteArray &content) {
    if (!m_once) {
        storeFile(content);
        return;
    }
    m_content = content;
    m_loaded = true;
    m_changed = true;
}

// m_changed is cleared only after storeFile returns; if it throws, the changes stay pending and a
// later commit tries again.
void ProfileFile::commit() {
    if (!m_changed)
        return;
    storeFile(m_content);
    m_changed = false;
}

// An existing directory or read-only file is refused before any write; a missing file is left for
// writeWholeFile to make. Both refusals log and then throw.
void ProfileFile::storeFile(const QByteArray &content) const {
    QFileInfo info(m_path);
    const QString shown = info.absoluteFilePath();
    // Every refusal leaves a trace, as callers may pass over it deliberately.
    auto refused = [](const QString &path) {
        qCInfo(lcFiles) << "settings file not written:" << path;
        return ProfileWriteError(path);
    };
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw refused(shown);
    // No fsync: the file is rewritten once per key, as the system's profile functions do, and a
    // sync for each would make closing the program take a noticeable time.
    if (writeWholeFile(m_path, content, FileSync::Deferred) != FileWriteResult::Written)
        throw refused(shown);
}

// Only the first section of that name is searched, and within it the first matching key; keys in
// later duplicate sections are never seen. left() counts UTF-16 code units.
QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const {
    const QByteArray data = load();
    const SectionRange range = findSection(data, section, 0);
    if (!range.found())
        return defaultValue;
    for (qsizetype at = range.body; at < range.end;) {
        const Line line = lineAt(data, at);
        const ParsedLine parsed = parseLine(data, line);
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            return QString::fromUtf8(data.constData() + parsed.valueStart,
                                     parsed.valueEnd - parsed.valueStart)
                .left(kMaxStringLength);
        }
        at = line.next;
    }
    return defaultValue;
}

// The empty default makes a missing key fail to parse, so a missing key and a non-numeric value
// both give defaultValue.
int ProfileFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    int value = 0;
    return parseInteger(readString(section, key, QString()), &value) ? value : defaultValue;
}

// The default goes in as 1 or 0, so it comes back unchanged when the value cannot be read; "2" or
// "-1" read true.
bool ProfileFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Lines are returned as text without parsing, so a key line comes back with its inner blanks kept,
// as in "a = b". The found() test in the loop keeps it from scanning from -1 when the section is
// missing. maxLines 0 gives an empty list.
QStringList ProfileFile::readSectionLines(const QString &section, qsizetype maxLines) const {
    const QByteArray data = load();
    const SectionRange range = findSection(data, section, 0);
    QStringList result;
    const char *p = data.constData();
    for (qsizetype at = range.body; range.found() && at < range.end;) {
        if (maxLines >= 0 && result.size() >= maxLines)
            break;
        const Line line = lineAt(data, at);
        qsizetype from = line.start, to = line.end;
        trim(p, from, to);
        if (from < to && p[from] != ';')
            result.append(QString::fromUtf8(p + from, to - from));
        at = line.next;
    }
    return result;
}

bool ProfileFile::sectionExists(const QString &section) const {
    return findSection(load(), section, 0).found();
}

std::optional<QString> ProfileFile::Section::value(const QString &key) const {
    for (const auto &[name, text] : keys)
        if (sameName(name, key))
            return text;
    return std::nullopt;
}

// Key lines before the first header are dropped. So are keys under a repeated section, for which
// current is -1. Repeats are detected by case-folded name.
QList<ProfileFile::Section> ProfileFile::sections() const {
    const QByteArray data = load();
    QList<Section> result;
    QSet<QString> seen;      // case-folded names
    qsizetype current = -1;  // index into result; -1 outside a section, or in a duplicate
    for (qsizetype at = 0; at < data.size();) {
        const Line line = lineAt(data, at);
        const ParsedLine parsed = parseLine(data, line);
        if (parsed.kind == LineKind::Section) {
            const QString folded = parsed.name.toCaseFolded();
            current = -1;
            if (!seen.contains(folded)) {
                seen.insert(folded);
                result.append(Section{parsed.name, {}});
                current = result.size() - 1;
            }
        } else if (parsed.kind == LineKind::Key && current >= 0) {
            result[current].keys.append({parsed.name, QString::fromUtf8(data.constData() + parsed.valueStart,
                                                                        parsed.valueEnd - parsed.valueStart)
                                                          .left(kMaxStringLength)});
        }
        at = line.next;
    }
    return result;
}

QStringList ProfileFile::sectionNames() const {
    QStringList names;
    for (const Section &section : sections())
        names.append(section.name);
    return names;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value) {
    // load() treats an oversized file as empty, so writing on would replace it with this one key;
    // refusing keeps it intact.
    if (QFileInfo(m_path).size() > kMaxFileSize)
        throw ProfileWriteError(QFileInfo(m_path).absoluteFilePath());
    QByteArray data = load();
    const QByteArray eol = lineEndOf(data);
    // The line is rebuilt with the caller's spelling and no blanks around '=', so "Size = 12"
    // becomes "Size=13".
    const QByteArray keyLine = oneLine(key) + '=' + oneLine(value);
    const SectionRange range = findSection(data, section, 0);
    if (!range.found()) {
        // Ends an unterminated last line first, so the new header starts a line of its own.
        if (!data.isEmpty() && !data.endsWith('\n') && !data.endsWith('\r'))
            data += eol;
        data += '[' + oneLine(section) + ']' + eol + keyLine + eol;
        store(data);
        return;
    }
    // Starts at the header, so a key added to an empty section goes directly after the header.
    Line lastFilled = lineAt(data, range.header);
    for (qsizetype at = range.body; at < range.end;) {
        const Line line = lineAt(data, at);
        const ParsedLine parsed = parseLine(data, line);
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            // Only [start, end) is replaced, so the line's own line end stays as it was.
            data.replace(line.start, line.end - line.start, keyLine);
            store(data);
            return;
        }
        qsizetype from = line.start, to = line.end;
        trim(data.constData(), from, to);
        // Comment lines count as filled and blank lines do not. For "[A]\nx=1\n\n[B]", adding y
        // gives "[A]\nx=1\ny=2\n\n[B]", keeping the blank line before [B].
        if (from < to)
            lastFilled = line;
        at = line.next;
    }
    if (lastFilled.next == lastFilled.end)  // last line of the file, without a line end
        data.insert(lastFilled.end, eol + keyLine);
    else
        data.insert(lastFilled.next, keyLine + eol);
    store(data);
}

void ProfileFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Each range runs from its header to the next header, so the section's comments and blank lines go
// with it. After a removal the bytes that followed move down to range.header, and the next search
// starts there. If no section matches, nothing is stored and no file is made.
void ProfileFile::eraseSection(const QString &section) {
    QByteArray data = load();
    bool changed = false;
    for (SectionRange range = findSection(data, section, 0); range.found();
         range = findSection(data, section, range.header)) {
        data.remove(range.header, range.end - range.header);
        changed = true;
    }
    if (changed)
        store(data);
}
