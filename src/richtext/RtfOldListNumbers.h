#pragma once
// Old-style list numbers: the \pn paragraph properties of files from before list tables (and of
// simple generators today). A word processor computes the number or bullet from them; files
// usually carry it as \pntext as well, but when they do not, the reader makes it from these.

#include <QByteArray>
#include <QString>

namespace rtf {

enum class OldListStyle : quint8 { Decimal, UpperLetter, LowerLetter, UpperRoman, LowerRoman };

// One paragraph's \pn group. `before` and `after` are \pntxtb and \pntxta as the file's bytes,
// decoded by the reader in the code page of `font`.
struct OldListNumber {
    bool active = false;
    bool bullet = false;        // \pnlvlblt
    bool continuation = false;  // \pnlvlcont: a list paragraph that shows no number
    int level = 0;              // 0 for \pnlvlbody and bullets, 1..9 for \pnlvlN
    OldListStyle style = OldListStyle::Decimal;
    int start = 1;
    bool previous = false;  // \pnprev: the number of the level above goes first
    int font = -1;          // \pnf; -1 for the paragraph's own font
    QByteArray before;
    QByteArray after;
};

// A number in one of the styles: 3 → "3", "c", "C", "iii", "III". Letters go on as "aa",
// "bb" after "z" as word processors count; numbers below 1 are written in decimal.
QString oldListNumberText(OldListStyle style, int number);

// The counters of a document's old-style lists.
class OldListNumbering {
public:
    // The text shown before one paragraph, with the space that stands for the list's tab;
    // empty for a paragraph outside a list or a continuation. Called once per paragraph in
    // order, lists or not: a paragraph outside a list ends the numbering.
    QString next(const OldListNumber &pn, const QString &before, const QString &after);

private:
    static constexpr int kLevels = 10;
    int m_counters[kLevels] = {};
    bool m_counting[kLevels] = {};
    QString m_shown[kLevels];       // each level's last number with its texts, for \pnprev
    OldListNumber m_last[kLevels];  // each level's last definition: another one starts anew
};

}  // namespace rtf
