/*
 * Runs poppler's pdftotext with -bbox on a PDF and reads its output with two regular expressions:
 * one for each page tag and its size, one for each word with its box. Words are assigned to pages
 * by splitting the output at the page tags. Callers check ok, or show error, and then use pages,
 * words or wordsOnPage.
 */
#pragma once
// The words of a PDF with their boxes in points (origin top left), as poppler's
// `pdftotext -bbox` reports them, page by page. Used to check where printed text landed.

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

struct PdfWord {
    int page = 0;  // from 1
    QString text;
    QRectF box;  // points
};

struct PdfText {
    bool ok = false;
    QString error;
    // Entry p holds the size of page p + 1.
    QList<QSizeF> pages;  // page sizes in points
    QList<PdfWord> words;

    QList<PdfWord> wordsOnPage(int page) const {
        QList<PdfWord> out;
        for (const PdfWord &w : words)
            if (w.page == page)
                out.append(w);
        return out;
    }
};

// On a missing tool, a timeout, a crash or a non-zero exit, the result is returned with ok false,
// an error naming the cause, and no pages or words.
inline PdfText readPdfWords(const QString &pdf) {
    PdfText result;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        result.error = QStringLiteral("pdftotext is missing: scripts/setup.sh installs poppler-utils");
        return result;
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        result.error = QStringLiteral("pdftotext failed on %1: %2")
                           .arg(pdf, QString::fromUtf8(process.readAllStandardError()));
        return result;
    }
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    // Compiled only once and shared by all calls; the attributes must come in the order pdftotext
    // writes them.
    static const QRegularExpression pageRe(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordRe(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    // The text of each page runs from its <page> tag to the next one.
    QList<QRegularExpressionMatch> pageTags;
    for (QRegularExpressionMatchIterator it = pageRe.globalMatch(xml); it.hasNext();)
        pageTags.append(it.next());
    for (qsizetype p = 0; p < pageTags.size(); ++p) {
        const QRegularExpressionMatch &tag = pageTags[p];
        result.pages.append(QSizeF(tag.captured(1).toDouble(), tag.captured(2).toDouble()));
        // A page's body ends where the next page tag starts, or at the end of the output for the
        // last page.
        const qsizetype end = p + 1 < pageTags.size() ? pageTags[p + 1].capturedStart() : xml.size();
        const QString body = xml.mid(tag.capturedEnd(), end - tag.capturedEnd());
        for (QRegularExpressionMatchIterator it = wordRe.globalMatch(body); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            PdfWord word;
            word.page = int(p) + 1;
            // The text between the tags as written, with XML entities left undecoded.
            word.text = m.captured(5);
            const double x0 = m.captured(1).toDouble();
            const double y0 = m.captured(2).toDouble();
            // Width and height come from the corners: xMin 72 and xMax 100.5 give a box 28.5
            // points wide.
            word.box = QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0);
            result.words.append(word);
        }
    }
    result.ok = true;
    return result;
}
