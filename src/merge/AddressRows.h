#pragma once
// The rows of an address list, kept in one string: a list of 64 MiB must not take gigabytes,
// as a QStringList per row (some 100 bytes of bookkeeping per value) would.
//
// Every value of every row lies in one buffer, the values of a row ended by U+0000, which no
// address list holds (a file with control characters is refused before it is read). Each row
// costs its start in the buffer and its line in the file; a row holds at most `width` values,
// and the values it lacks read as empty. Readers that own the file's decoded text write the
// values over it as they go (a value is never longer than the text it was read from), so the
// text and the rows are one copy.

#include <QList>
#include <QString>
#include <QStringList>

class AddressRows {
public:
    qsizetype width() const { return m_width; }
    void setWidth(qsizetype width) { m_width = width; }

    qsizetype size() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }

    // Exactly width() values.
    QStringList operator[](qsizetype row) const;
    QString value(qsizetype row, qsizetype column) const;
    int line(qsizetype row) const { return m_lines[row]; }
    const QList<int> &lines() const { return m_lines; }
    QList<QStringList> toList() const;

    // Appends a row: values beyond width() are dropped, a NUL in a value becomes a blank.
    void append(const QStringList &values, int line);

    // For a reader writing rows over its own text. adopt() takes the text; the reader writes
    // each row's values at buffer() from the row's start (given to addRow()), and finish() cuts
    // the buffer where the last row ends and frees the rest.
    void adopt(QString text);
    QChar *buffer() { return m_buffer.data(); }
    void addRow(qsizetype start, int line);
    void finish(qsizetype end);
    qsizetype rowStart(qsizetype row) const { return m_starts[row]; }
    qsizetype rowEnd(qsizetype row) const { return row + 1 < size() ? m_starts[row + 1] : m_buffer.size(); }
    const QString &text() const { return m_buffer; }

    // For each column, whether any row holds a value in it.
    QList<bool> columnsUsed() const;
    // Keeps the given columns (ascending indexes), in place; the width becomes their count.
    void keepColumns(const QList<qsizetype> &columns);

    bool operator==(const AddressRows &other) const { return toList() == other.toList(); }

    class Iterator {
    public:
        Iterator(const AddressRows *rows, qsizetype row) : m_rows(rows), m_row(row) {}
        QStringList operator*() const { return (*m_rows)[m_row]; }
        Iterator &operator++() {
            ++m_row;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return m_row != other.m_row; }

    private:
        const AddressRows *m_rows;
        qsizetype m_row;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

private:
    QString m_buffer;
    QList<quint32> m_starts;  // each row's first character in the buffer
    QList<int> m_lines;       // the file's line (from 1) where each row begins
    qsizetype m_width = 0;
};
