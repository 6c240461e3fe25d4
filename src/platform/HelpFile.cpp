/*
 * Loads a help file into a list of topics and answers lookups over it. load checks that the file
 * exists, opens it, caps its size and decodes UTF-8, then hands the text to parse, which splits it
 * into topics line by line. find, keywords and topicsFor scan m_topics in file order and compare
 * case-insensitively.
 */
#include "HelpFile.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

bool HelpFile::load(const QString &path, QString *error) {
    // Cleared first, so a failed load leaves no topics from a previously loaded file.
    m_topics.clear();
    QFile file;
    if (!QFileInfo::exists(path)) {
        *error =
            QStringLiteral("The help file %1 could not be found.").arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    if (!openRegularFile(file, path) || file.size() > kMaxFileSize) {
        *error =
            QStringLiteral("The help file %1 could not be read.").arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    // The read is capped as well, in case the file grew after the size check.
    if (!parse(QString::fromUtf8(file.read(kMaxFileSize)))) {
        *error = QStringLiteral("The file %1 is not a help file of this program.")
                     .arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    return true;
}

bool HelpFile::parse(const QString &text) {
    m_topics.clear();
    // The signature is checked only as a prefix. Its own line is then dropped along with
    // everything else before the first topic, because current is still null.
    static const QString signature = QStringLiteral("QMKHELP 1");
    static const QString topicTag = QStringLiteral("@topic ");
    if (!text.startsWith(signature))
        return false;
    qsizetype at = 0;
    HelpTopic *current = nullptr;
    while (at < text.size()) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(at, end - at);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // On a last line without a newline, end equals the text size, so at passes it and the loop
        // ends.
        at = end + 1;
        if (line.startsWith(topicTag)) {
            // Topics past kMaxTopics, and all text after them, are dropped, yet parse still
            // returns true.
            if (m_topics.size() >= kMaxTopics)
                break;
            // Missing fields read as empty strings. "@topic 1001|Saving" gives id "1001", title
            // "Saving" and no keywords.
            const QStringList fields = line.mid(topicTag.size()).toString().split(u'|');
            HelpTopic topic;
            topic.id = fields.value(0).trimmed();
            topic.title = fields.value(1).trimmed();
            for (const QString &keyword : fields.value(2).split(u';')) {
                if (!keyword.trimmed().isEmpty())
                    topic.keywords.append(keyword.trimmed());
            }
            m_topics.append(topic);
            // current is taken again after every append, because appending can move the elements
            // already in the list.
            current = &m_topics.last();
        } else if (current) {
            current->html += line;
            current->html += u'\n';
        }
    }
    return true;
}

const HelpTopic *HelpFile::find(const QString &id) const {
    for (const HelpTopic &topic : m_topics) {
        // With duplicate ids, the first topic in file order is returned.
        if (topic.id.compare(id, Qt::CaseInsensitive) == 0)
            return &topic;
    }
    return nullptr;
}

QStringList HelpFile::keywords() const {
    QStringList result;
    QSet<QString> seen;
    for (const HelpTopic &topic : m_topics) {
        for (const QString &keyword : topic.keywords) {
            if (!seen.contains(keyword.toLower())) {
                seen.insert(keyword.toLower());
                result.append(keyword);
            }
        }
    }
    std::sort(result.begin(), result.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return result;
}

QList<const HelpTopic *> HelpFile::topicsFor(const QString &keyword) const {
    QList<const HelpTopic *> result;
    for (const HelpTopic &topic : m_topics) {
        for (const QString &k : topic.keywords) {
            if (k.compare(keyword, Qt::CaseInsensitive) == 0) {
                result.append(&topic);
                break;
            }
        }
    }
    return result;
}
