#pragma once
// The label text made from each address: a template of fields, written {Column name} in a
// label's text, or else a list of columns each on a line of its own.
//
// A field is '{', a name without braces or line breaks, '}'; it matches the list's column of
// that name ignoring case and blanks around it. The value takes the field's place in the format
// of the run the field's name stands in (a bold {Name} gives a bold name); a value's line
// breaks start new lines of the same alignment. A line that holds fields and nothing else but
// blanks is left out when all its values are empty, so an address without an organization has
// no empty line where the organization would be.

#include "platform/UserError.h"

#include "richtext/RichText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

class MergeError : public UserError {
public:
    using UserError::UserError;
};

// The field names of a text in the order they first appear, each once (as written first).
QStringList templateFields(const RichText &text);

class MergeTemplate {
public:
    // Throws MergeError when a field names no column of `columns`, or the text has no field.
    MergeTemplate(const RichText &text, const QStringList &columns);
    // Each of the given columns (indexes into the list's columns) on a line of its own, in format.
    static MergeTemplate fromColumns(const QList<int> &columns, const CharFormat &format);

    // The label text for one row (values in the list's column order), cut to the label limits.
    RichText fill(const QStringList &row) const;

private:
    MergeTemplate() = default;
    struct Piece {
        QString text;     // literal text, when column < 0
        int column = -1;  // the field's column
        CharFormat format;
    };
    struct Line {
        ParagraphAlignment alignment = ParagraphAlignment::Left;
        CharFormat markFormat;
        QList<Piece> pieces;
        bool fieldsOnly = false;  // holds a field, and no literal text but blanks
    };
    QList<Line> m_lines;
};
