// Select Layout's search: words of the name, maker and source, product numbers and aliases,
// label sides and sizes in inches or millimetres, and a query typed halfway.
#include "stocks/StockSearch.h"

#include "TestLayouts.h"

#include <QTest>

namespace {

// Builds a one-label grid named and sized as given, with sides in thousandths of an inch: 2625 is
// 2 5/8 in, and 63.5 mm is 2.5 in, so 2500.
LabelStock stock(const QByteArray &name, int width, int height, StockSource source, const QString &maker = {},
                 const QStringList &aliases = {}) {
    LabelStock s;
    s.layout = TestLayout::grid(1, 1).named(name).label(width, height);
    s.source = source;
    s.maker = maker;
    s.aliases = aliases;
    return s;
}

// 0: 2 5/8 x 1 in; 1: 63.5 x 38.1 mm; 2: 4 x 2 in; 3: a 2 x 4 in label standing upright;
// 4: 1 x 1 in round, made by the user.
const QList<LabelStock> &stocks() {
    // Static, so the list is built once and the returned reference stays valid. The indices in
    // every test row follow this order.
    static const QList<LabelStock> all{
        stock("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)", 2625, 1000, StockSource::Program),
        stock("Avery A4 L7160 Address, 63.5 x 38.1 mm, 21 per sheet, A4", 2500, 1500,
              StockSource::LibreOffice, QStringLiteral("Avery A4")),
        stock("Avery 5163 Shipping Labels, 4 x 2 in, 10 per sheet, Letter", 4000, 2000, StockSource::GLabels,
              QStringLiteral("Avery"), {QStringLiteral("8163"), QStringLiteral("15163")}),
        stock("Herma 4x2 upright, 50.8 x 101.6 mm, 8 per sheet, A4", 2000, 4000, StockSource::LibreOffice,
              QStringLiteral("Herma")),
        stock("Jam jar lids \xD7 12", 1000, 1000, StockSource::User),
    };
    return all;
}

}  // namespace

// QTest runs each private slot as a test, feeding it the rows of the slot of the same name ending
// in _data.
class TestStockSearch : public QObject {
    Q_OBJECT
private slots:
    void finds_data();
    void finds();
    void ranks_data();
    void ranks();
};

void TestStockSearch::finds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("nothing typed finds all") << "" << QList<int>{0, 1, 2, 3, 4};
    // Blank input must give the same result as an empty query, which finds() lets through without
    // calling matches().
    QTest::newRow("only spaces") << "   " << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("product number") << "5160" << QList<int>{0};
    QTest::newRow("product with letter, any case") << "l7160" << QList<int>{1};
    QTest::newRow("part of a number") << "716" << QList<int>{1};
    QTest::newRow("alias") << "15163" << QList<int>{2};
    QTest::newRow("maker and side in mm") << "avery 63.5" << QList<int>{1};
    QTest::newRow("decimal comma") << "63,5" << QList<int>{1};
    // Stock 0's name has no 2.625, so this side can only come from its width, 2625.
    QTest::newRow("side in inches not in the name") << "2.625" << QList<int>{0};
    // Stock 2 is 4 x 2 and stock 3 is 2 x 4, so the typed sides match in either order.
    QTest::newRow("size in inches either way round") << "2 x 4" << QList<int>{2, 3};
    QTest::newRow("size without spaces") << "4x2" << QList<int>{2, 3};
    QTest::newRow("size with times sign") << QString::fromUtf8("4 × 2") << QList<int>{2, 3};
    QTest::newRow("size in mm") << "63.5 x 38.1" << QList<int>{1};
    QTest::newRow("size in mm, unit said") << "38.1 x 63.5 mm" << QList<int>{1};
    QTest::newRow("size in inches, inch mark") << "4 x 2\"" << QList<int>{2, 3};
    // Both stocks measure 4 x 2 in, so saying mm leaves nothing.
    QTest::newRow("unit rules out the other") << "4 x 2 mm" << QList<int>{};
    // A trailing x with no second side still matches on the first side alone.
    QTest::newRow("second side still being typed") << "4 x" << QList<int>{2, 3};
    QTest::newRow("source") << "libreoffice" << QList<int>{1, 3};
    QTest::newRow("source and word") << "glabels shipping" << QList<int>{2};
    QTest::newRow("user's own") << "user jam" << QList<int>{4};
    // Every word must match the same stock: no stock holds both makers.
    QTest::newRow("every word must be found") << "avery herma" << QList<int>{};
    QTest::newRow("word found nowhere") << "zebra" << QList<int>{};
    // The typed x must match the times sign in stock 4's name, since no size here has a side of
    // 12.
    QTest::newRow("times sign in a name") << "x 12" << QList<int>{4};
}

void TestStockSearch::finds() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, found);
    const StockQuery query(typed);
    QList<int> actual;
    for (qsizetype i = 0; i < stocks().size(); ++i)
        if (query.isEmpty() || query.matches(searchEntryFor(stocks()[i])))
            actual.append(int(i));
    QCOMPARE(actual, found);
}

// Rank of each stock that matches, best (0) first: a whole word typed in the program's own entry,
// then in another source's, then the program's other entries, then the rest.
void TestStockSearch::ranks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("ranks");  // per stock, -1 where it does not match
    QTest::newRow("whole product number, program's own") << "5160" << QList<int>{0, -1, -1, -1, -1};
    // 516 is only part of 5160 and of 5163 or its alias, so both stocks fall to the ranks for part
    // words.
    QTest::newRow("part of a number is no whole word") << "516" << QList<int>{2, -1, 3, -1, -1};
    QTest::newRow("whole product number elsewhere") << "l7160" << QList<int>{-1, 1, -1, -1, -1};
    QTest::newRow("alias, whole") << "8163" << QList<int>{-1, -1, 1, -1, -1};
    QTest::newRow("size only: the program's own first") << "2 x 4" << QList<int>{-1, -1, 3, 3, -1};
    QTest::newRow("size in mm") << "63.5 x 38.1 mm" << QList<int>{-1, 3, -1, -1, -1};
    // Stock 0 never names the maker, so it does not match.
    QTest::newRow("maker word") << "avery" << QList<int>{-1, 1, 1, -1, -1};
}

void TestStockSearch::ranks() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, ranks);
    const StockQuery query(typed);
    QList<int> actual;
    for (const LabelStock &s : stocks()) {
        const StockSearchEntry entry = searchEntryFor(s);
        // rank() is asked only of entries that match. The others record -1, so the list lines up
        // with stocks() by index.
        actual.append(query.matches(entry) ? query.rank(entry) : -1);
    }
    QCOMPARE(actual, ranks);
}

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestStockSearch)
#include "tst_stocksearch.moc"
