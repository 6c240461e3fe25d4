/*
 * Turns the tab-separated label-stock table into layout records. parseStockTable reads each line
 * after the header, checks its cells, and copies the lengths into a record. It then derives the
 * writable area from the corner radius, checks the label count and the roll rules, and builds a
 * readable, unique name with inchesAsFraction. The first faulty line ends the parse with an empty
 * record list and an error naming that line.
 */
#include "tool/StockTable.h"

#include <QStringList>
#include <cstdlib>

namespace {
// A row may have 13 or 14 cells, because the last column, the corner radius, may be left off
// entirely.
constexpr int kColumns = 14;
// Text is kept clear of the label edges, and of rounded corners: sideways by the corner
// radius (at least 60), up and down by a little.
constexpr int kMinSideInset = 60;
constexpr int kTopBottomInset = 40;
// Die-cut labels on a roll for a label printer: each page is one label, fed one at a time.
constexpr const char *kRollPaper = "Roll";

QString capitalised(const QString &kind) {
    return kind.isEmpty() ? kind : kind.left(1).toUpper() + kind.mid(1);
}

// The codes given here go into PaperSize; an unrecognised name gives nullopt, which the parser
// reports as an unknown paper.
std::optional<std::int32_t> paperSizeOf(const QString &paper) {
    if (paper == QLatin1String("Letter"))
        return 0;
    if (paper == QLatin1String("A4"))
        return 1;
    if (paper == QLatin1String("Letter Landscape"))
        return 2;
    if (paper == QLatin1String("A4 Landscape"))
        return 3;
    if (paper == QLatin1String(kRollPaper))
        return -1;  // a page of its own size, named by no paper
    return std::nullopt;
}
}  // namespace

// Worked example: 2625 gives whole 2 and rest 625; at denominator 8 and numerator 5, |625·8 −
// 5000| = 0 ≤ 32, so the result is "2 5/8". For 3900 no fraction comes within 4 thousandths, so
// the result is "3.90".
QString inchesAsFraction(std::int32_t thousandths) {
    const int whole = thousandths / 1000;
    const int rest = thousandths % 1000;
    // Remainders of 0–4 print as the whole number, and 996–999 round up to the next whole, so 1998
    // gives "2".
    if (thousandths >= 0 && std::abs(rest) <= 4)
        return QString::number(whole);
    if (thousandths >= 0 && rest >= 996)
        return QString::number(whole + 1);
    if (thousandths > 0) {
        for (int denominator : {2, 3, 4, 8, 16}) {
            for (int numerator = 1; numerator < denominator; ++numerator) {
                // This tests |rest/1000 − numerator/denominator| ≤ 4/1000, scaled by
                // 1000·denominator to stay in integers; smaller denominators are tried first.
                if (std::abs(rest * denominator - numerator * 1000) > 4 * denominator)
                    continue;
                // only fractions in lowest terms, so 2/4 is written as 1/2
                int a = numerator, b = denominator;
                while (b) {
                    const int t = a % b;
                    a = b;
                    b = t;
                }
                if (a != 1)
                    continue;
                const QString fraction = QStringLiteral("%1/%2").arg(numerator).arg(denominator);
                return whole ? QStringLiteral("%1 %2").arg(whole).arg(fraction) : fraction;
            }
        }
    }
    // Negative values and those with no near fraction are rounded to hundredths, so −1234 gives
    // hundredths 123 and prints as "-1.23".
    const int hundredths = (std::abs(thousandths) + 5) / 10;
    return QStringLiteral("%1%2.%3")
        .arg(thousandths < 0 ? QStringLiteral("-") : QString())
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

StockTableResult parseStockTable(const QByteArray &tsv) {
    StockTableResult result;
    const QStringList lines = QString::fromUtf8(tsv).split(QLatin1Char('\n'));
    for (qsizetype lineIndex = 1; lineIndex < lines.size(); ++lineIndex) {  // line 0 is the header
        const QString line = lines[lineIndex].trimmed();
        if (line.isEmpty())
            continue;
        // Clearing the layouts means a caller never receives part of a faulty table.
        auto fail = [&](const QString &what) {
            result.layouts.clear();
            result.error = QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(what);
            return result;
        };
        // The untrimmed line is split so that an empty first or last cell keeps its column
        // position.
        const QStringList cells = lines[lineIndex].split(QLatin1Char('\t'));
        if (cells.size() < kColumns - 1 || cells.size() > kColumns)
            return fail(QStringLiteral("expected %1 columns, found %2").arg(kColumns).arg(cells.size()));
        std::int32_t numbers[kColumns] = {};
        // Cells 3 to 13 must be non-negative integers; only the radius cell may be empty, and it
        // then stays 0.
        for (int c = 3; c < kColumns; ++c) {
            const QString cell = c < cells.size() ? cells[c].trimmed() : QString();
            if (cell.isEmpty() && c == kColumns - 1)
                continue;  // no corner radius given: square corners
            bool ok = false;
            numbers[c] = cell.toInt(&ok);
            if (!ok || numbers[c] < 0)
                return fail(QStringLiteral("column %1 is not a length: \"%2\"").arg(c + 1).arg(cell));
        }
        const QString code = cells[0].trimmed();
        const QString kind = cells[1].trimmed();
        const std::optional<std::int32_t> paper = paperSizeOf(cells[2].trimmed());
        if (code.isEmpty() || kind.isEmpty())
            return fail(QStringLiteral("code and kind must not be empty"));
        if (!paper)
            return fail(QStringLiteral("unknown paper \"%1\"").arg(cells[2]));

        TLabelLayoutRecord layout;
        layout.LabelWidth = numbers[3];
        layout.LabelHeight = numbers[4];
        layout.HorizontalPitch = numbers[5];
        layout.VerticalPitch = numbers[6];
        layout.LeftMargin = numbers[7];
        layout.TopMargin = numbers[8];
        layout.PageWidth = numbers[9];
        layout.PageHeight = numbers[10];
        layout.NumberAcross = numbers[11];
        layout.NumberDown = numbers[12];
        layout.PaperSize = *paper;
        const std::int32_t radius = numbers[13];
        // The side inset is the corner radius but at least 60. A radius of 125 on a label 2625
        // wide gives FreeLeft 125 and FreeRight 2500; top and bottom always lose 40.
        const std::int32_t side = std::max(radius, kMinSideInset);
        layout.FreeLeft = side;
        layout.FreeRight = layout.LabelWidth - side;
        layout.FreeTop = kTopBottomInset;
        layout.FreeBottom = layout.LabelHeight - kTopBottomInset;
        if (layout.FreeRight <= layout.FreeLeft || layout.FreeBottom <= layout.FreeTop)
            return fail(QStringLiteral("label too small for its margins"));
        const std::int64_t count = layout.labelCount();
        if (count < 1 || count > 200)
            return fail(QStringLiteral("%1 labels per sheet; a page holds 1 to 200").arg(count));
        const bool roll = *paper == -1;
        // A roll stock must be exactly one label with no margins, on a page the size of the label.
        if (roll && (count != 1 || layout.LeftMargin != 0 || layout.TopMargin != 0 ||
                     layout.PageWidth != layout.LabelWidth || layout.PageHeight != layout.LabelHeight))
            return fail(QStringLiteral("a roll stock is one label on a page of its size"));
        // Kinds beginning "file folder" get StripeStyle 2; every other kind gets 0.
        layout.StripeStyle = kind.startsWith(QLatin1String("file folder")) ? 2 : 0;

        const QString size =
            QStringLiteral("%1 x %2 in")
                .arg(inchesAsFraction(layout.LabelWidth), inchesAsFraction(layout.LabelHeight));
        const QString name =
            roll ? QStringLiteral("%1 %2, roll (%3)").arg(capitalised(kind), size, code)
                 : QStringLiteral("%1 %2, %3 per sheet, %4 (%5)")
                       .arg(capitalised(kind), size, QString::number(count), cells[2].trimmed(), code);
        layout.Description = TLabelLayoutRecord::encodeName(name);
        if (layout.Description.size() > 255)
            return fail(QStringLiteral("name longer than 255 bytes"));
        // Each new name is compared with every earlier one through layoutNamesMatch, so duplicates
        // are rejected under that function's matching rule and not only when byte-identical.
        for (const TLabelLayoutRecord &earlier : result.layouts)
            if (layoutNamesMatch(earlier.Description, layout.Description))
                return fail(QStringLiteral("name \"%1\" is not unique").arg(name));
        result.layouts.append(layout);
    }
    // A table holding only a header or blank lines also fails.
    if (result.layouts.isEmpty() && result.error.isEmpty())
        result.error = QStringLiteral("the table holds no label stock");
    return result;
}
