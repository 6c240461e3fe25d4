/*
 * Keeps every row as a run of values in one shared buffer, separated by U+0000. A row's bounds
 * come only from m_starts: it ends where the next row begins, or at the buffer's end. Readers
 * split a row by scanning for U+0000 up to rowEnd() and read any values it lacks as empty. Rows
 * arrive either through append(), or through adopt(), addRow() and finish() in that order.
 * columnsUsed() and keepColumns() can then prune columns in place.
 */
#include "merge/AddressRows.h"

#include <cstring>

QStringList AddressRows::operator[](qsizetype row) const {
    QStringList values;
    values.reserve(m_width);
    const QStringView text(m_buffer);
    const qsizetype end = rowEnd(row);
    qsizetype from = m_starts[row];
    // `from <= end` lets an empty row or an empty last value still yield one value; "A\0\0C"
    // yields "A", "", "C".
    while (values.size() < m_width && from <= end) {
        qsizetype to = from;
        while (to < end && text[to] != QChar(0))
            ++to;
        values.append(text.mid(from, to - from).toString());
        from = to + 1;
    }
    while (values.size() < m_width)
        values.append(QString());
    return values;
}

QString AddressRows::value(qsizetype row, qsizetype column) const {
    if (row < 0 || row >= size() || column < 0 || column >= m_width)
        return QString();
    const QStringView text(m_buffer);
    const qsizetype end = rowEnd(row);
    qsizetype from = m_starts[row];
    // Steps over `column` separators; reaching the row's end first means the row stored fewer
    // values, so the asked one is empty.
    for (qsizetype c = 0; c < column; ++c) {
        while (from < end && text[from] != QChar(0))
            ++from;
        if (from >= end)
            return QString();
        ++from;
    }
    qsizetype to = from;
    while (to < end && text[to] != QChar(0))
        ++to;
    return text.mid(from, to - from).toString();
}

QList<QStringList> AddressRows::toList() const {
    QList<QStringList> rows;
    rows.reserve(size());
    for (qsizetype r = 0; r < size(); ++r)
        rows.append((*this)[r]);
    return rows;
}

// With width 4, {"A", "", "C", ""} writes "A\0\0C"; nothing marks the row's end, as the next row's
// start does.
void AddressRows::append(const QStringList &values, int line) {
    m_starts.append(quint32(m_buffer.size()));
    m_lines.append(line);
    // Empty values at the end are not written: a row's missing values read as empty.
    qsizetype n = std::min(values.size(), m_width);
    while (n > 0 && values[n - 1].isEmpty())
        --n;
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            m_buffer += QChar(0);
        QString value = values[i];
        // A NUL left in the value would split it into two values on reading.
        value.replace(QChar(0), u' ');
        m_buffer += value;
    }
}

// Rows already held are dropped, since their starts would point into the replaced buffer; the
// width is kept.
void AddressRows::adopt(QString text) {
    m_buffer = std::move(text);
    m_starts.clear();
    m_lines.clear();
}

void AddressRows::addRow(qsizetype start, int line) {
    m_starts.append(quint32(start));
    m_lines.append(line);
}

// `end` is where the reader's writing stopped; the rest of the adopted text is no longer needed.
void AddressRows::finish(qsizetype end) {
    m_buffer.truncate(end);
    m_buffer.squeeze();
    m_starts.squeeze();
    m_lines.squeeze();
}

QList<bool> AddressRows::columnsUsed() const {
    QList<bool> used(m_width, false);
    for (qsizetype r = 0; r < size(); ++r) {
        const qsizetype end = rowEnd(r);
        qsizetype column = 0;
        // Each U+0000 moves to the next column and any other character marks the current one used,
        // so a row "\0B" marks only column 1.
        for (qsizetype i = m_starts[r]; i < end && column < m_width; ++i) {
            if (m_buffer[i] == QChar(0))
                ++column;
            else
                used[column] = true;
        }
    }
    return used;
}

void AddressRows::keepColumns(const QList<qsizetype> &columns) {
    QList<bool> keep(m_width, false);
    // Every index must be below width().
    for (const qsizetype c : columns)
        keep[c] = true;
    QChar *data = m_buffer.data();
    qsizetype written = 0;
    for (qsizetype r = 0; r < size(); ++r) {
        const qsizetype start = m_starts[r];
        const qsizetype end = rowEnd(r);
        // The old start was saved just above, so it can be overwritten before the row is read.
        m_starts[r] = quint32(written);
        qsizetype column = 0;
        qsizetype keptValues = 0;
        qsizetype from = start;
        // Writing never overtakes reading: values are only left out.
        while (from <= end && column < m_width) {
            qsizetype to = from;
            while (to < end && data[to] != QChar(0))
                ++to;
            // Keeping {0, 2} of "A\0B\0C" writes "A\0C"; memmove because source and destination
            // can overlap.
            if (keep[column]) {
                if (keptValues++ > 0)
                    data[written++] = QChar(0);
                std::memmove(static_cast<void *>(data + written), data + from,
                             size_t(to - from) * sizeof(QChar));
                written += to - from;
            }
            ++column;
            from = to + 1;
        }
    }
    m_buffer.truncate(written);
    // Set only after the loop, which walks each row by the old width.
    m_width = columns.size();
}
