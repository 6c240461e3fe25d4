// The label text made from a row: fields replaced in the format they stand in, a value's line
// breaks, lines of empty fields left out, and the templates that cannot be used.
#include "merge/MergeTemplate.h"

#include <QTest>

// Registering RichText lets it be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(RichText)

namespace {

// The list's columns; each row in fill_data gives its values in this order, so "ada" below has an
// empty Company.
const QStringList kColumns = {"Name", "Company", "Street", "City"};

CharFormat plain() {
    return CharFormat{};
}
CharFormat bold() {
    CharFormat f;
    f.bold = true;
    return f;
}
CharFormat bigItalic() {
    CharFormat f;
    f.italic = true;
    f.halfPoints = 28;
    f.family = QStringLiteral("Times New Roman");
    return f;
}

// markFormat defaults to an empty format. The expected paragraph that a value's line break starts
// carries the field's format as its mark, as the street case below shows.
Paragraph para(QList<TextRun> runs, ParagraphAlignment alignment = ParagraphAlignment::Left,
               CharFormat mark = CharFormat{}) {
    Paragraph p;
    p.runs = std::move(runs);
    p.alignment = alignment;
    p.markFormat = mark;
    return p;
}

RichText text(QList<Paragraph> paragraphs) {
    RichText t;
    t.paragraphs = std::move(paragraphs);
    return t;
}

}  // namespace

class TestMergeTemplate : public QObject {
    Q_OBJECT
private slots:
    void fill_data();
    void fill();
    void unusableTemplates_data();
    void unusableTemplates();
    void manyColumnsNamedBriefly();
    void columnTemplate();
    void fieldsInOrder();
    void overlongValueIsCutToTheLabelLimits();
};

void TestMergeTemplate::fill_data() {
    QTest::addColumn<RichText>("templ");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<RichText>("expected");

    const QStringList ada = {"Ada Lovelace", "", "12 Analytical Row\nFlat 3", "London"};

    QTest::newRow("bold field gives a bold value, literal text keeps its own format")
        << text({para({{"Dear ", plain()}, {"{Name}", bold()}, {",", bigItalic()}})}) << ada
        << text({para({{"Dear ", plain()}, {"Ada Lovelace", bold()}, {",", bigItalic()}})});
    QTest::newRow("names match ignoring case and blanks")
        << text({para({{"{ nAmE }, {CITY}", plain()}})}) << ada
        << text({para({{"Ada Lovelace, London", plain()}})});
    QTest::newRow("field formatted apart from its braces takes its name's format")
        << text({para({{"{", plain()}, {"Name", bigItalic()}, {"}", plain()}})}) << ada
        << text({para({{"Ada Lovelace", bigItalic()}})});
    QTest::newRow("field split across runs takes its first letter's format")
        << text({para({{"{Na", bold()}, {"me}!", plain()}})}) << ada
        << text({para({{"Ada Lovelace", bold()}, {"!", plain()}})});
    QTest::newRow("a value's line breaks start lines of the same alignment in the field's format")
        << text({para({{"{Street}", bigItalic()}}, ParagraphAlignment::Center)}) << ada
        << text({para({{"12 Analytical Row", bigItalic()}}, ParagraphAlignment::Center),
                 para({{"Flat 3", bigItalic()}}, ParagraphAlignment::Center, bigItalic())});
    QTest::newRow("a line of empty fields only is left out")
        << text({para({{"{Name}", bold()}}), para({{" {Company} ", plain()}}), para({{"{City}", plain()}})})
        << ada << text({para({{"Ada Lovelace", bold()}}), para({{"London", plain()}})});
    QTest::newRow("a line with text around an empty field stays")
        << text({para({{"Attn: {Company}", plain()}}), para({{"{Name}", plain()}})}) << ada
        << text({para({{"Attn:", plain()}}), para({{"Ada Lovelace", plain()}})});
    // With Company empty, "{Company} {Name} {Company}" leaves only "Ada Lovelace". "{City}
    // {Company} {City}" keeps a single blank: "London London". "{City}, {Company}" loses the
    // trailing blank: "London,".
    QTest::newRow("an empty value leaves no doubled or stray blanks")
        << text({para({{"{Company} {Name} {Company}", plain()}}), para({{"{City} {Company} {City}", bold()}}),
                 para({{"{City}, {Company}", plain()}})})
        << ada
        << text({para({{"Ada Lovelace", plain()}}), para({{"London London", bold()}}),
                 para({{"London,", plain()}})});
    QTest::newRow("empty lines of the template stay")
        << text({para({{"{Name}", plain()}}), para({}), para({{"{City}", plain()}})}) << ada
        << text({para({{"Ada Lovelace", plain()}}), para({}), para({{"London", plain()}})});
    QTest::newRow("a lone brace and empty braces are text")
        << text({para({{"{ {Name} {} }", plain()}})}) << ada
        << text({para({{"{ Ada Lovelace {} }", plain()}})});
    // The tab becomes a blank and \x01 and \x7f are dropped, so "Ada\tKing\x01\x7f" fills as "Ada
    // King".
    QTest::newRow("control characters dropped, tabs as blanks")
        << text({para({{"{Name}", plain()}})}) << QStringList{"Ada\tKing\x01\x7f", "", "", ""}
        << text({para({{"Ada King", plain()}})});
    // An all-empty result must equal a default RichText, not a single empty paragraph.
    QTest::newRow("every line empty gives an empty label")
        << text({para({{"{Company}", plain()}})}) << ada << RichText();
    QTest::newRow("a value that looks like a field is not replaced again")
        << text({para({{"{Name}", plain()}})}) << QStringList{"{City}", "", "", "London"}
        << text({para({{"{City}", plain()}})});
}

// The plain text is compared first so that a mismatch shows readable text. The full comparison
// that follows also checks the runs' formats, the alignment and the mark formats.
void TestMergeTemplate::fill() {
    QFETCH(RichText, templ);
    QFETCH(QStringList, row);
    QFETCH(RichText, expected);
    const RichText made = MergeTemplate(templ, kColumns).fill(row);
    QCOMPARE(made.toPlainText(), expected.toPlainText());
    QCOMPARE(made, expected);
}

void TestMergeTemplate::unusableTemplates_data() {
    QTest::addColumn<RichText>("templ");
    QTest::addColumn<QString>("message");
    QTest::newRow("field naming no column")
        << text({para({{"{Name}", plain()}}), para({{"{Postcode}", plain()}})})
        << "The label's field {Postcode} names no column of the list. Its columns are: Name, Company, "
           "Street, City.";
    QTest::newRow("no field at all") << RichText::fromPlainText("Ada Lovelace\n{}")
                                     << "The label holds no field such as {Name}.";
    QTest::newRow("a brace pair across a line break is no field")
        << RichText::fromPlainText("{Na\nme}") << "The label holds no field such as {Name}.";
}

// The constructor must throw MergeError. Reaching QFAIL means the template was accepted.
void TestMergeTemplate::unusableTemplates() {
    QFETCH(RichText, templ);
    QFETCH(QString, message);
    try {
        MergeTemplate merge(templ, kColumns);
        QFAIL("the template was taken");
    } catch (const MergeError &error) {
        QCOMPARE(error.message(), message);
    }
}

// With 1000 columns, the message names only the first ten and counts the rest: 1000 − 10 = 990
// more.
void TestMergeTemplate::manyColumnsNamedBriefly() {
    QStringList columns;
    for (int c = 1; c <= 1000; ++c)
        columns.append(QStringLiteral("C%1").arg(c));
    try {
        MergeTemplate merge(RichText::fromPlainText("{Postcode}"), columns);
        QFAIL("the template was taken");
    } catch (const MergeError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("The label's field {Postcode} names no column of the list. Its "
                                "columns are: C1, C2, C3, C4, C5, C6, C7, C8, C9, C10 and 990 more."));
    }
}

// Indices 3, 0, 1 pick City, Name and Company in that order. Company is empty in this row, so only
// two paragraphs remain, each in bigItalic with bigItalic as its mark.
void TestMergeTemplate::columnTemplate() {
    // The columns in the order chosen, each on a line; empty values leave no line.
    const MergeTemplate merge = MergeTemplate::fromColumns({3, 0, 1}, bigItalic());
    const RichText made = merge.fill({"Ada Lovelace", "", "12 Row", "London"});
    QCOMPARE(made, text({para({{"London", bigItalic()}}, ParagraphAlignment::Left, bigItalic()),
                         para({{"Ada Lovelace", bigItalic()}}, ParagraphAlignment::Left, bigItalic())}));
}

// Fields are listed in the order they first appear, spelled as written. "{Name}" is not listed
// again after "{name}", so repeats that differ only in case count once. "{x" and "}" across two
// runs make the field x, and "{}" is no field.
void TestMergeTemplate::fieldsInOrder() {
    const RichText t =
        text({para({{"{City} {name}", plain()}}), para({{"{Name}, {x", bold()}, {"}{}", plain()}})});
    QCOMPARE(templateFields(t), (QStringList{"City", "name", "x"}));
}

// A 60000-character value is cut to exactly label_limits::kMaxCharacters characters of plain text.
void TestMergeTemplate::overlongValueIsCutToTheLabelLimits() {
    const RichText made =
        MergeTemplate(RichText::fromPlainText("{Name}"), kColumns).fill({QString(60000, u'x'), "", "", ""});
    QCOMPARE(made.toPlainText().size(), label_limits::kMaxCharacters);
}

// No widgets are made here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMergeTemplate)
#include "tst_mergetemplate.moc"
