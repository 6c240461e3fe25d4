// Real RTF from other programs (the shared sample set): every file reads, survives a write
// and read unchanged, and a representative few give the expected text and formatting.

#include "RtfTestSupport.h"
#include "richtext/Rtf.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace rtftest;

namespace {

// The path comes from the build-supplied QM_TEST_DATA macro joined to "/rtf" by literal
// concatenation, so that macro must expand to a string literal.
QString fixtureDir() {
    return QStringLiteral(QM_TEST_DATA "/rtf");
}

// A missing or unreadable fixture stops the whole test run through qFatal instead of failing one
// row. The raw bytes go straight to readRtf, so all decoding is left to the reader.
RichText readFixture(const QString &name) {
    QFile file(fixtureDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return readRtf(file.readAll());
}

// The first run whose text contains needle, or a default run.
TextRun runWith(const RichText &text, const QString &needle) {
    // Paragraphs and runs are scanned in document order and the first hit wins, so a needle must
    // not also occur in an earlier run. When nothing matches, the default run makes the caller's
    // comparison fail with a readable diff rather than crash.
    for (const Paragraph &p : text.paragraphs)
        for (const TextRun &run : p.runs)
            if (run.text.contains(needle))
                return run;
    return {};
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without it.
class TestRtfFixtures : public QObject {
    Q_OBJECT
private slots:
    void everyFixture_data();
    void everyFixture();
    void fixtureText_data();
    void fixtureText();
    void fixtureFormats();
    void characterEffects();
    void hiddenTextKept();
};

// There is one row per .rtf file, sorted by name so the order is stable. The empty check stops a
// wrong data path from passing with zero rows, and its message shows the directory that was
// searched.
void TestRtfFixtures::everyFixture_data() {
    QTest::addColumn<QString>("name");
    const QStringList names =
        QDir(fixtureDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable(fixtureDir()));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// Every fixture must give at least one paragraph, and what the reader returns must already equal
// its normalized form. The round trip then compares like with like.
void TestRtfFixtures::everyFixture() {
    QFETCH(QString, name);
    const RichText text = readFixture(name);
    QVERIFY(!text.paragraphs.isEmpty());
    QCOMPARE(text, text.normalized());
    // Whatever another program wrote, once read it is kept exactly by our writer.
    QCOMPARE(readRtf(writeRtf(text)), text);
}

// Each row names a fixture, substrings that must all appear in its plain text, and substrings that
// must not appear anywhere in it.
void TestRtfFixtures::fixtureText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("contains");
    QTest::addColumn<QStringList>("lacks");
    // The lacks entries are checked against the whole document, so here no "?" and no "a" may
    // appear anywhere in the text.
    QTest::newRow("unicode") << "unicode.rtf"
                             << QStringList{QStringLiteral("\u201chi\u201d\u2018hi\u2019\uf0b7\u03b1\u00e4")}
                             << QStringList{QStringLiteral("?"), QStringLiteral("a")};
    // The lacks entry marks text that must be skipped rather than imported.
    QTest::newRow("bin-skipping") << "bin-skipping.rtf" << QStringList{QStringLiteral("text")}
                                  << QStringList{QStringLiteral("MUST NOT IMPORT")};
    // The expected text joins cells with tabs and rows with newlines, and text after the nested
    // table must still follow in order.
    QTest::newRow("table_nested") << "table_nested.rtf"
                                  << QStringList{QStringLiteral("Deep A\tDeep B\nDeep C\tDeep D"),
                                                 QStringLiteral("Outer after\nOutside table")}
                                  << QStringList{QStringLiteral("FALLBACK")};
    // The lacks entries here are text the file expects a reader to ignore, so seeing it means a
    // skipped group or fallback leaked into the text.
    QTest::newRow("Test01") << "Test01.rtf"
                            << QStringList{QStringLiteral("[A] == [A] == [A] == [A]"),
                                           QStringLiteral("Unicode: [\u0393] - ANSI-fallback: [G]"),
                                           QStringLiteral("same but different: \"[\u0393]\""),
                                           QStringLiteral("something to ignore: visible.")}
                            << QStringList{QStringLiteral("should not appear"),
                                           QStringLiteral("this neither"), QStringLiteral("Normal]")};
    QTest::newRow("testGreekEncoding")
        << "testGreekEncoding.rtf" << QStringList{QStringLiteral("Unicode \u20ac\u03a9")} << QStringList{};
    QTest::newRow("testMultiByteHex")
        << "testMultiByteHex.rtf" << QStringList{QStringLiteral("\u304a\u5143\u6c17\u3067\u3059\u304b\uff1f")}
        << QStringList{};
    QTest::newRow("testFontAfterBufferedText")
        << "testFontAfterBufferedText.rtf"
        << QStringList{QStringLiteral("\u0423\u0432\u0430\u0436\u0430\u0435\u043c\u044b\u0439 "
                                      "\u043a\u043b\u0438\u0435\u043d\u0442!")}
        << QStringList{};
    QTest::newRow("test10001Encoding")
        << "test10001Encoding.rtf" << QStringList{QStringLiteral("\u304a\u8aad\u307f")}
        << QStringList{QStringLiteral("disc")};
    QTest::newRow("test10007Encoding")
        << "test10007Encoding.rtf"
        << QStringList{QStringLiteral("\u041a\u043e\u043c\u043c\u0430\u043d\u0434\u0430")} << QStringList{};
    QTest::newRow("testUnicode") << "testUnicode.rtf"
                                 << QStringList{QStringLiteral("\u4e2d\u56fd"), QStringLiteral("\u010ceská"),
                                                QStringLiteral("Johann Strau\u00df")}
                                 << QStringList{};
    QTest::newRow("testSpecialChars")
        << "testSpecialChars.rtf"
        << QStringList{QStringLiteral("Tab A\tB\nTab A\tB\nCR A\nB\nLF A\nB"),
                       QStringLiteral("Emdash: \u2014"), QStringLiteral("Rdblquote: \u201d")}
        << QStringList{};
    // The files named for parser failures must still produce their text.
    QTest::newRow("RtfParserTest_fail_2")
        << "RtfParserTest_fail_2.rtf" << QStringList{QStringLiteral("{RTF}\u2026")} << QStringList{};
    QTest::newRow("RtfParserTest_fail_3")
        << "RtfParserTest_fail_3.rtf" << QStringList{QStringLiteral("Hello world")} << QStringList{};
    QTest::newRow("sample_3 (text after the end)")
        << "sample_3.rtf" << QStringList{QStringLiteral("base da les\u00e3o")} << QStringList{};
    QTest::newRow("image_from_strings")
        << "image_from_strings.rtf" << QStringList{QStringLiteral("Images (as strings) with PHPRtfLite.")}
        << QStringList{QStringLiteral("ffd8")};
    QTest::newRow("specialchars") << "specialchars.rtf"
                                  << QStringList{QStringLiteral(
                                         "non\u00a0breaking\u00a0spaces. Optional hyphen\u00adfoo. "
                                         "Non breaking hyphen\u2011foo.")}
                                  << QStringList{};
    QTest::newRow("TX_RTF32 (fallback swallows a tab)")
        << "TX_RTF32_18.0.541.501.rtf" << QStringList{QStringLiteral("\u2264\t8804")} << QStringList{};
    QTest::newRow("google-docs") << "google-docs.rtf" << QStringList{QStringLiteral("Lorem ipsum odor amet")}
                                 << QStringList{};

    // A font without \fcharset reads in the document's code page, or the default font's charset.
    const QString privet = QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442");
    // Each lacks entry is a character that would appear if the bytes were decoded with the wrong
    // code page.
    QTest::newRow("ansicpg1251, no fcharset")
        << "ansicpg1251-no-fcharset.rtf" << QStringList{privet} << QStringList{QStringLiteral("\u00cf")};
    QTest::newRow("ansicpg1253, no fcharset")
        << "ansicpg1253-no-fcharset.rtf" << QStringList{QStringLiteral("\u0393\u03b5\u03b9\u03ac")}
        << QStringList{QStringLiteral("\u00c3")};
    // Here the code page comes from the charset of the \deff font rather than from the document
    // header.
    QTest::newRow("charset of the default font")
        << "deff-charset.rtf" << QStringList{privet} << QStringList{};

    // Old-style list numbers without \pntext are made as a word processor shows them.
    QTest::newRow("pn bullets") << "pn-bullets.rtf"
                                << QStringList{QStringLiteral("\u2022 Milk\n\u2022 Bread\nTotal")}
                                << QStringList{QStringLiteral("\u00b7")};
    // Numbering restarts with each list style, with decimal, then letters, then a parenthesised
    // Roman number. A following paragraph of the same item gets no number of its own.
    QTest::newRow("pn numbers")
        << "pn-numbers.rtf"
        << QStringList{QStringLiteral(
               "1. One\n2. Two\nBetween\na. Apples\nb. Pears\n(IV) Fourth\nStill fourth")}
        << QStringList{};
    // With \pnprev a sub-level carries its parent's number as a prefix, so "c." gives "c.1." and
    // "c.2.", and after "d." the sub-level starts again at 1.
    QTest::newRow("pn levels with pnprev")
        << "pn-levels.rtf"
        << QStringList{QStringLiteral("c. Third\nc.1. Under it\nc.2. And again\nd. Fourth\nd.1. Under that")}
        << QStringList{};
    // When \pntext is present the number must appear once, so a doubled "1. 1." shows that one was
    // generated on top of the written one.
    QTest::newRow("pn with its pntext")
        << "pn-with-pntext.rtf" << QStringList{QStringLiteral("1. One\n2. Two")}
        << QStringList{QStringLiteral("1. 1."), QStringLiteral("2. 2.")};
}

// On failure the message prints the missing or unwanted part followed by the whole plain text, so
// the reason is visible without a debugger.
void TestRtfFixtures::fixtureText() {
    QFETCH(QString, name);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, lacks);
    const QString text = readFixture(name).toPlainText();
    for (const QString &part : contains)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
    for (const QString &part : lacks)
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" in: ") + text));
}

// The whole CharFormat is compared for each run, so any extra or missing attribute fails, not just
// the one the case is about.
void TestRtfFixtures::fixtureFormats() {
    // Symbol text in a symbol-charset font, red and italic, among Arial text.
    const RichText test01 = readFixture(QStringLiteral("Test01.rtf"));
    CharFormat symbol = colored(italic(charset(fmt(24, QStringLiteral("Symbol")), 2)), qRgb(255, 0, 0));
    QCOMPARE(runWith(test01, QStringLiteral("abc")).format, symbol);
    QCOMPARE(runWith(test01, QStringLiteral("Hellou")).format, fmt(36, QStringLiteral("Verdana")));
    QCOMPARE(runWith(test01, QStringLiteral("bold+italic")).format, italic(bold(fmt(24))));
    QCOMPARE(runWith(test01, QStringLiteral("strikethrough")).format, strike(fmt(24)));

    // Word's symbol form \u-40xx with a byte fallback comes back as the font's own code.
    const TextRun alpha = runWith(readFixture(QStringLiteral("symbol.rtf")), QStringLiteral("A"));
    // The run text is the plain letter, and the Symbol family with charset 2 is what carries its
    // meaning.
    QCOMPARE(alpha.text, QStringLiteral("A"));
    QCOMPARE(alpha.format.family, QStringLiteral("Symbol"));
    QCOMPARE(alpha.format.charset, 2);

    // A font name written in Shift-JIS bytes.
    QCOMPARE(
        runWith(readFixture(QStringLiteral("testMultiByteHex.rtf")), QStringLiteral("\u304a")).format.family,
        QStringLiteral("\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af"));

    // \deff names a negative font number.
    QCOMPARE(
        runWith(readFixture(QStringLiteral("crazy_fonttable.rtf")), QStringLiteral("crazy")).format.family,
        QStringLiteral("Helvetica"));

    // \fs with no parameter is back to 12 pt.
    const RichText sizes = readFixture(QStringLiteral("default-values.rtf"));
    // Size is held in half-points, so 25 pt gives 50 and the parameterless \fs gives 24, which is
    // 12 pt.
    QCOMPARE(runWith(sizes, QStringLiteral("fontSize25")).format.halfPoints, 50);
    QCOMPARE(runWith(sizes, QStringLiteral("fontSize12")).format.halfPoints, 24);

    // Alignment per paragraph; a colour table without the auto entry.
    const RichText issue6 = readFixture(QStringLiteral("testGitHubIssue6.rtf"));
    // The line-separator check below depends on this count: a line break inside the second
    // paragraph stays in the run text as QChar 0x2028 instead of adding a paragraph.
    QCOMPARE(issue6.paragraphs.size(), 4);
    QCOMPARE(issue6.paragraphs[0].alignment, ParagraphAlignment::Left);
    QCOMPARE(issue6.paragraphs[1].alignment, ParagraphAlignment::Justify);
    QVERIFY(issue6.paragraphs[1].runs.first().text.contains(QChar(0x2028)));
    QCOMPARE(issue6.paragraphs[1].runs.first().format.family, QStringLiteral("Courier"));

    const RichText colors = readFixture(QStringLiteral("color.rtf"));
    // Colours come from the document's table by index; 0xcc is 204.
    QCOMPARE(runWith(colors, QStringLiteral("sky blue")).format.color, qRgb(0, 0xcc, 0xff));
    // Text with no colour of its own reads as black even though the table has no auto entry.
    QCOMPARE(runWith(colors, QStringLiteral("Normal:")).format.color, qRgb(0, 0, 0));

    // A centred paragraph from a presentation program's clipboard.
    const RichText paste = readFixture(QStringLiteral("fdo69384-paste.rtf"));
    QCOMPARE(paste.paragraphs.first().alignment, ParagraphAlignment::Center);
}

void TestRtfFixtures::characterEffects() {
    const RichText text = readFixture(QStringLiteral("caps-super-sub.rtf"));
    // The first paragraph splits into seven runs wherever the vertical position changes.
    QCOMPARE(text.paragraphs.value(0).runs.size(), 7);
    QCOMPARE(text.toPlainText(), QStringLiteral("5 m2, the 1st, H2O\ncaps and small caps\nxup ydown zsn"));
    // All effects are packed into one string so that a failed compare shows every flag at once.
    // For example, "C-- v0 r0" means only allCaps is set, with VerticalPosition 0 and no raise.
    auto effects = [](const TextRun &run) {
        const CharFormat &f = run.format;
        return QStringLiteral("%1%2%3 v%4 r%5")
            .arg(f.allCaps ? "C" : "-", f.smallCaps ? "S" : "-", f.hidden ? "H" : "-")
            .arg(int(f.vertical))
            .arg(f.raiseHalfPoints);
    };
    const Paragraph &units = text.paragraphs[0];
    QCOMPARE(units.runs[1].text, QStringLiteral("2"));
    QCOMPARE(units.runs[1].format.vertical, VerticalPosition::Superscript);
    QCOMPARE(effects(runWith(text, QStringLiteral("st"))), QStringLiteral("--- v1 r0"));
    QCOMPARE(units.runs[5].text, QStringLiteral("2"));
    QCOMPARE(effects(units.runs[5]), QStringLiteral("--- v2 r0"));
    QCOMPARE(effects(runWith(text, QStringLiteral("caps"))), QStringLiteral("C-- v0 r0"));
    QCOMPARE(effects(runWith(text, QStringLiteral("small"))), QStringLiteral("-S- v0 r0"));
    QCOMPARE(effects(runWith(text, QStringLiteral("up"))), QStringLiteral("--- v0 r6"));
    QCOMPARE(effects(runWith(text, QStringLiteral("down"))), QStringLiteral("--- v0 r-4"));
    // runWith returns the first match, and the earliest "s" in the text is in "1st" in the first
    // paragraph, so this checks that run and not the one in "zsn".
    QCOMPARE(effects(runWith(text, QStringLiteral("s"))), QStringLiteral("--- v1 r0"));
    // The last run of the third paragraph must be back to normal, so no effect carries past its
    // own text.
    QCOMPARE(effects(text.paragraphs[2].runs.last()), QStringLiteral("--- v0 r0"));

    // The writer says each of them, and only where the text uses them.
    const QByteArray rtf = writeRtf(text);
    // The text read above uses each of these effects, so the writer must emit every control word
    // in this list.
    for (const char *word : {"\\super", "\\sub", "\\nosupersub", "\\caps", "\\scaps", "\\up6", "\\dn4"})
        QVERIFY2(rtf.contains(word), word);
    // Digits that are plain text must not make the writer emit any superscript control word.
    QVERIFY(!writeRtf(RichText::fromPlainText(QStringLiteral("m2 H2O"))).contains("super"));
}

void TestRtfFixtures::hiddenTextKept() {
    const RichText text = readFixture(QStringLiteral("hidden-text.rtf"));
    const TextRun hidden = runWith(text, QStringLiteral("hidden"));
    QCOMPARE(hidden.text, QStringLiteral("hidden"));
    // The reader keeps hidden text as its own run with the flag set, and the runs around it stay
    // visible.
    QVERIFY(hidden.format.hidden);
    QVERIFY(!runWith(text, QStringLiteral("Visible")).format.hidden);
    QVERIFY(!runWith(text, QStringLiteral("end.")).format.hidden);
    // Either a group or an explicit \v0 toggle counts as writing the hidden run correctly.
    QVERIFY(writeRtf(text).contains("{\\v hidden}") || writeRtf(text).contains("\\v hidden\\v0"));
}

// QTEST_APPLESS_MAIN creates no application object, which these tests do not need since they only
// read and write data.
QTEST_APPLESS_MAIN(TestRtfFixtures)
#include "tst_rtf_fixtures.moc"
