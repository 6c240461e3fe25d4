#pragma once
// The search of Select Layout and "qmktool layouts --search": every word typed must be found.
// - A word is found anywhere in the stock's name, maker, product number, aliases or source,
//   letter case ignored ("avery", "l71", "glabels").
// - A number is also found as a label side in inches or millimetres ("63.5" finds a label
//   63.5 mm wide; "2.625" one 2 5/8 in wide).
// - A size "A x B" (also "AxB", "A × B", "A * B") finds labels of that width and height in
//   either order, in inches or millimetres ("2 x 4" finds 4 x 2 in labels). "mm", "in" or '"'
//   after a number or size keeps to that unit.
// The query is parsed once per keystroke; matching a stock does no allocation.

#include "stocks/LabelStock.h"

#include <QList>
#include <QString>

struct StockSearchEntry {
    QString text;  // folded: lower case, '×' as 'x'
    double widthIn = 0, heightIn = 0;
    bool program = true;  // the program's own catalogue
};

// What is searched in a stock.
StockSearchEntry searchEntryFor(const LabelStock &stock);

class StockQuery {
public:
    explicit StockQuery(const QString &typed);
    bool isEmpty() const { return m_words.isEmpty() && m_numbers.isEmpty() && m_sizes.isEmpty(); }
    bool matches(const StockSearchEntry &entry) const;
    // How well a matching entry answers the query, best first: 0 a word typed is a whole word
    // of the program's own entry (its product number, "5160" and not "51600"), 1 the same in
    // another source, 2 any other entry of the program's, 3 the rest. The list selects the
    // first entry of the best rank, so Enter takes it.
    int rank(const StockSearchEntry &entry) const;

private:
    enum class Unit { Any, Inch, Mm };
    struct Number {
        QString text;
        double value;
        Unit unit;
        bool sideOnly;  // "2 x" while the second side is typed: a side, not any text with a 2
    };
    struct Size {
        double a, b;
        Unit unit;
    };
    QStringList m_words;
    QList<Number> m_numbers;
    QList<Size> m_sizes;

    static bool sideIs(double sideIn, double value, Unit unit);
};

// Folds text as the search compares it.
QString foldForSearch(const QString &text);
