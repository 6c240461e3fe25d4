// The RTF writer and reader: what the writer emits, that the reader gives back exactly what
// was written, how it reads ordinary RTF from other programs, and that broken input degrades
// to recovered text.

#include "RtfTestSupport.h"
#include "richtext/Rtf.h"

#include <QRandomGenerator>
#include <QTest>

using namespace rtftest;

// Registering RichText as a metatype lets it be a QTest::addColumn type and be fetched with
// QFETCH; without it the data-driven slots below would not compile.
Q_DECLARE_METATYPE(RichText)

namespace {

// U+2028 is how a line break inside a paragraph is held: the reader turns \line into it, and
// normalization turns \n, \r and U+2029 inside a run into it.
const QChar kLine(0x2028);

// The header has no \ansicpg and no font table, so the reader's own defaults apply; such text also
// has no \fs, which is why readerFormats compares it against fmt(24).
QByteArray rtfOf(const char *body) {
    return QByteArray("{\\rtf1\\ansi ") + body + "}";
}

bool isSevenBit(const QByteArray &bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

// QtTest runs each slot that has a matching _data slot once per row added there, with QFETCH
// reading that row's columns; the remaining slots run once.
class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void roundTripNormalizes_data();
    void roundTripNormalizes();
    void writerOutput_data();
    void writerOutput();
    void writerExactBytes();
    void readerText_data();
    void readerText();
    void readerFormats_data();
    void readerFormats();
    void malformed_data();
    void malformed();
    void everyPrefixReads();
    void randomBytesRead();
    void deepNestingIsBounded();
    void symbolFontNameSurvives_data();
    void symbolFontNameSurvives();
    void labelLimits_data();
    void labelLimits();
};

// Each row must come back from writeRtf and readRtf exactly equal, so every row is built already
// in normalized form: no empty or mergeable runs and sizes within range.
void TestRtf::roundTrip_data() {
    QTest::addColumn<RichText>("text");
    const CharFormat base = fmt();
    QTest::newRow("empty text") << RichText();
    QTest::newRow("one plain line") << RichText::fromPlainText(QStringLiteral("Hello"));
    QTest::newRow("three lines of mixed sizes") << doc({
        line({TextRun{QStringLiteral("Mr J. Smith"), bold(fmt(28))}}),
        line({TextRun{QStringLiteral("12 High Street"), fmt(20)}}),
        line({TextRun{QStringLiteral("Springfield "), fmt(16)},
              TextRun{QStringLiteral("AB1 2CD"), italic(fmt(16))}}),
    });
    // An empty paragraph has no run, so its size lives only in its mark format, and the writer
    // must emit that size before the \par for it to survive.
    QTest::newRow("empty paragraphs keep their own size") << doc({
        para({}, fmt(40)),
        line({TextRun{QStringLiteral("A"), base}}),
        para({}, fmt(12)),
        line({TextRun{QStringLiteral("B"), base}}),
        para({}, bold(fmt(60, QStringLiteral("Times New Roman")))),
    });
    QTest::newRow("only empty paragraphs") << doc({para({}, fmt(30)), para({}, fmt(20))});
    QTest::newRow("single empty paragraph with a large mark") << doc({para({}, italic(fmt(72)))});
    // The mark's format is independent of the runs: bold x sits under a plain 36 mark, plain y
    // under an underlined 10 mark.
    QTest::newRow("mark differs from the last run") << doc({
        para({TextRun{QStringLiteral("x"), bold(base)}}, fmt(36)),
        para({TextRun{QStringLiteral("y"), base}}, underline(fmt(10))),
    });
    // Red is used twice with different bold, and white must stay an explicit colour rather than
    // collapse into the uncoloured default that black uses here.
    QTest::newRow("colours") << doc({line({
        TextRun{QStringLiteral("red"), colored(base, qRgb(255, 0, 0))},
        TextRun{QStringLiteral("black"), base},
        TextRun{QStringLiteral("teal"), colored(base, qRgb(0, 128, 128))},
        TextRun{QStringLiteral("red again"), colored(bold(base), qRgb(255, 0, 0))},
        TextRun{QStringLiteral("white"), colored(base, qRgb(255, 255, 255))},
    })});
    QTest::newRow("alignments") << doc({
        line({TextRun{QStringLiteral("centre"), base}}, ParagraphAlignment::Center),
        line({TextRun{QStringLiteral("right"), base}}, ParagraphAlignment::Right),
        line({TextRun{QStringLiteral("justify"), base}}, ParagraphAlignment::Justify),
        line({TextRun{QStringLiteral("left"), base}}, ParagraphAlignment::Left),
        para({}, base, ParagraphAlignment::Right),
    });
    QTest::newRow("every attribute on and off") << doc({line({
        TextRun{QStringLiteral("all"), strike(underline(italic(bold(base))))},
        TextRun{QStringLiteral("none"), base},
        TextRun{QStringLiteral("u"), underline(base)},
        TextRun{QStringLiteral("s"), strike(base)},
        TextRun{QStringLiteral("i"), italic(base)},
    })});
    // The set mixes characters RTF must escape (backslash, brace), the semicolon that ends font
    // names, the 0x7F/0x80 boundary and the top byte, all inside a symbol font where the writer
    // emits byte codes.
    QString symbols;
    for (char16_t c :
         {u' ', u'A', u'\\', u'{', u';', char16_t(0x7F), char16_t(0x80), char16_t(0xB7), char16_t(0xFF)})
        symbols += QChar(c);
    QTest::newRow("symbol font codes") << doc({line({
        TextRun{QStringLiteral("Tel "), base},
        TextRun{symbols, symbolFont(60)},
        TextRun{QStringLiteral(" \u00e9"), base},
        TextRun{QString(QChar(0x2022)), charset(fmt(20, QStringLiteral("Wingdings")), 2)},
    })});
    QTest::newRow("characters beyond Windows-1252") << doc({line({TextRun{
        QStringLiteral("\u00e9\u20ac\u00a0 \u4e2d\u6587 \u03a9\u0416 ") + QString::fromUcs4(U"\U0001F600") +
            QChar(0x0081) + QChar(0x009D) + QChar(0xFFFF) + QChar(0x0001),
        base}})});
    // Braces, backslashes and an RTF-looking string appear both in the text and in the font name,
    // where a raw semicolon would end the font table entry early.
    QTest::newRow("braces, backslashes and semicolons") << doc({line({
        TextRun{QStringLiteral("a{b}c\\d;e \\par {\\rtf1}"),
                fmt(20, QStringLiteral("Odd; {Font} \\ \u00dcml"))},
    })});
    QTest::newRow("tabs and line breaks")
        << doc({line({TextRun{QStringLiteral("a\tb") + kLine + QStringLiteral("c") + kLine, base}})});
    // Each run starts with something that would join the preceding control word: a digit or minus
    // would become its parameter, a letter its name, and a leading blank would be eaten as its
    // delimiter.
    QTest::newRow("text that could extend a control word") << doc({line({
        TextRun{QStringLiteral("1"), bold(base)},
        TextRun{QStringLiteral(" leading blank"), fmt(22)},
        TextRun{QStringLiteral("-5"), fmt(24)},
        TextRun{QStringLiteral("  two blanks"), italic(fmt(24))},
        TextRun{QStringLiteral("x"), fmt(26)},
        TextRun{QStringLiteral("?"), fmt(28)},
    })});
    // Cyrillic, Japanese and Latin text each sit in fonts with distinct charsets (204, 128, 0, 1),
    // and each run must keep its own charset after the round trip.
    QTest::newRow("national charset fonts") << doc({line({
        TextRun{QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 ok \u00e9"),
                charset(fmt(20, QStringLiteral("Arial")), 204)},
        TextRun{QStringLiteral("\u00e9"), charset(fmt(20, QStringLiteral("Arial")), 0)},
        TextRun{QStringLiteral("\u65e5\u672c"), charset(fmt(20, QStringLiteral("\uff2d\uff33 Gothic")), 128)},
        TextRun{QStringLiteral("\u00e9"), charset(fmt(20, QStringLiteral("Default")), 1)},
    })});
    // Sizes 1 and kMaxHalfPoints are the ends of the range normalization keeps, and an empty
    // family must not pick up a default name.
    QTest::newRow("extreme sizes and an empty family") << doc({line({
        TextRun{QStringLiteral("tiny"), fmt(1)},
        TextRun{QStringLiteral("huge"), fmt(label_limits::kMaxHalfPoints)},
        TextRun{QStringLiteral("nameless"), fmt(20, QString())},
    })});
}

// writeRtf on the read-back value must reproduce the same bytes, so the writer's output depends
// only on the value.
void TestRtf::roundTrip() {
    QFETCH(RichText, text);
    const QByteArray written = writeRtf(text);
    QVERIFY2(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"), written.constData());
    QVERIFY2(isSevenBit(written), written.constData());
    const RichText back = readRtf(written);
    QCOMPARE(back, text);
    QCOMPARE(writeRtf(back), written);  // deterministic
}

// Each row pairs an input that is not normalized with the value both normalized() and a
// write-and-read must give.
void TestRtf::roundTripNormalizes_data() {
    QTest::addColumn<RichText>("text");
    QTest::addColumn<RichText>("expected");
    const CharFormat base = fmt();
    QTest::newRow("split and empty runs merge")
        << doc({para({TextRun{QStringLiteral("ab"), base}, TextRun{QString(), bold(base)},
                      TextRun{QStringLiteral("cd"), base}},
                     base)})
        << doc({para({TextRun{QStringLiteral("abcd"), base}}, base)});
    // The writer emits only the low byte of a private-use code in a symbol font (0xF041 goes out
    // as A, 0xF0B7 as \'b7), so the read value holds those byte codes.
    QTest::newRow("private-use symbol codes come back as the font's codes")
        << doc({line({TextRun{QString(QChar(0xF041)) + QChar(0xF0B7), symbolFont()}})})
        << doc({line({TextRun{QStringLiteral("A\u00b7"), symbolFont()}})});
    QTest::newRow("colour alpha is not kept")
        << doc({para({TextRun{QStringLiteral("x"), colored(base, qRgba(10, 20, 30, 40))}}, base)})
        << doc({para({TextRun{QStringLiteral("x"), colored(base, qRgb(10, 20, 30))}}, base)});
    QTest::newRow("breaks inside a run become line breaks")
        << doc({para({TextRun{QStringLiteral("a\nb\rc\u2029d"), base}}, base)})
        << doc({para({TextRun{QStringLiteral("a") + kLine + "b" + kLine + "c" + kLine + "d", base}}, base)});
    QTest::newRow("lone surrogates")
        << doc({para({TextRun{QString(QChar(0xD800)) + "x" + QChar(0xDC00), base}}, base)})
        << doc({para({TextRun{QStringLiteral("\ufffdx\ufffd"), base}}, base)});
    // Size 0 rises to 1, 99999 falls to kMaxHalfPoints, and the blanks around Arial are trimmed so
    // the family matches fmt()'s default.
    QTest::newRow("sizes out of range and padded family")
        << doc({para({TextRun{QStringLiteral("x"), fmt(0, QStringLiteral(" Arial "))}}, fmt(99999))})
        << doc({para({TextRun{QStringLiteral("x"), fmt(1)}}, fmt(label_limits::kMaxHalfPoints))});
}

// Both paths are checked, so the reader cannot depend on the writer having normalized first.
void TestRtf::roundTripNormalizes() {
    QFETCH(RichText, text);
    QFETCH(RichText, expected);
    QCOMPARE(text.normalized(), expected);
    QCOMPARE(readRtf(writeRtf(text)), expected);
}

// Each row lists substrings the writer's output must contain and substrings it must not; lambda
// one wraps a single run in a single line.
void TestRtf::writerOutput_data() {
    QTest::addColumn<RichText>("text");
    QTest::addColumn<QByteArrayList>("contains");
    QTest::addColumn<QByteArrayList>("lacks");
    const CharFormat base = fmt();
    auto one = [](const QString &s, const CharFormat &f) { return doc({line({TextRun{s, f}})}); };
    QTest::newRow("1252 letters as hex bytes")
        << one(QStringLiteral("caf\u00e9 \u20ac5 \u2013"), base) << QByteArrayList{"caf\\'e9 \\'805 \\'96"}
        << QByteArrayList{"?"};
    QTest::newRow("CJK and Greek as signed \\u with a ? fallback")
        << one(QStringLiteral("\u4e2d\u03a9\uf041"), base)
        << QByteArrayList{"\\uc1", "\\u20013?\\u937?\\u-4031?"} << QByteArrayList{};
    // U+1F600 splits into 0xD83D and 0xDE00; 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
    QTest::newRow("beyond the BMP as a surrogate pair")
        << one(QString::fromUcs4(U"\U0001F600"), base) << QByteArrayList{"\\u-10179?\\u-8704?"}
        << QByteArrayList{};
    QTest::newRow("escapes") << one(QStringLiteral("{a}\\"), base) << QByteArrayList{"\\{a\\}\\\\"}
                             << QByteArrayList{};
    // In a charset-2 font U+00B7 and U+F0B7 both become \'b7, and U+F041 and A both become A, so
    // no ? fallback appears.
    QTest::newRow("symbol font bytes")
        << one(QString(QChar(0xB7)) + QChar(0xF0B7) + QChar(0xF041) + "A", symbolFont())
        << QByteArrayList{"{\\f0\\fnil\\fcharset2 Symbol;}", "\\'b7\\'b7AA"} << QByteArrayList{"?"};
    QTest::newRow("a national charset font gets \\u, not its code page's bytes")
        << one(QStringLiteral("\u041f\u00e9"), charset(base, 204))
        << QByteArrayList{"\\fcharset204 Arial;", "\\u1055?\\u233?"} << QByteArrayList{"\\'"};
    // The empty entry before the first semicolon is index 0, the auto colour, so red is \cf1 and
    // plain text after it switches back with \cf0.
    QTest::newRow("colour table with the auto entry first")
        << doc({line({TextRun{QStringLiteral("r"), colored(base, qRgb(255, 0, 0))},
                      TextRun{QStringLiteral("k"), base}})})
        << QByteArrayList{"{\\colortbl ;\\red255\\green0\\blue0;}", "\\cf1 r\\cf0 k"} << QByteArrayList{};
    QTest::newRow("no colour table without colours")
        << one(QStringLiteral("x"), base) << QByteArrayList{} << QByteArrayList{"colortbl", "\\cf"};
    // The 1 after \b needs a blank or it would be read as \b1; the full stop cannot extend \b0, so
    // none is written; before " x" one delimiter blank plus the text's own blank makes two.
    QTest::newRow("delimiter only where needed")
        << doc({line({TextRun{QStringLiteral("1"), bold(base)}, TextRun{QStringLiteral("."), base},
                      TextRun{QStringLiteral(" x"), italic(base)}})})
        << QByteArrayList{"\\b 1\\b0.\\i  x"} << QByteArrayList{};
    // The last \par is the mark of the final, empty paragraph, so the \fs40 before it is what
    // carries that paragraph's size.
    QTest::newRow("an empty last paragraph keeps its size")
        << doc({line({TextRun{QStringLiteral("A"), base}}), para({}, fmt(40))})
        << QByteArrayList{"A\\par\\fs40\\par}"} << QByteArrayList{};
    QTest::newRow("the default 12 pt is not written")
        << one(QStringLiteral("x"), fmt(24)) << QByteArrayList{} << QByteArrayList{"\\fs"};
    // \qc is written once and carried over the second paragraph; only the change back to left
    // needs \ql.
    QTest::newRow("alignment written once for a run of paragraphs")
        << doc({line({TextRun{QStringLiteral("a"), fmt(24)}}, ParagraphAlignment::Center),
                line({TextRun{QStringLiteral("b"), fmt(24)}}, ParagraphAlignment::Center),
                line({TextRun{QStringLiteral("c"), fmt(24)}})})
        << QByteArrayList{"\\qc a\\par b\\par\\ql c}"} << QByteArrayList{};
    // Bold and plain Arial share entry f0, Times takes f1, and no third entry is created.
    QTest::newRow("one font entry per family and charset")
        << doc({line({TextRun{QStringLiteral("a"), base}, TextRun{QStringLiteral("b"), bold(base)},
                      TextRun{QStringLiteral("c"), fmt(20, QStringLiteral("Times"))}})})
        << QByteArrayList{"{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times;}}"}
        << QByteArrayList{"\\f2"};
}

// Failure messages include the whole output, and every output is also checked to be seven-bit.
void TestRtf::writerOutput() {
    QFETCH(RichText, text);
    QFETCH(QByteArrayList, contains);
    QFETCH(QByteArrayList, lacks);
    const QByteArray written = writeRtf(text);
    for (const QByteArray &part : contains)
        QVERIFY2(written.contains(part), (part + " not in " + written).constData());
    for (const QByteArray &part : lacks)
        QVERIFY2(!written.contains(part), (part + " in " + written).constData());
    QVERIFY(isSevenBit(written));
}

// The whole output is fixed here: 20 half-points differs from the 12 pt default so \fs20 is
// written, while Verdana at 24 omits \fs; the \n splits into two paragraphs joined by \par and a
// delimiter blank.
void TestRtf::writerExactBytes() {
    QCOMPARE(
        writeRtf(RichText::fromPlainText(QStringLiteral("Hi"))),
        QByteArray(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\fs20 Hi}"));
    QCOMPARE(
        writeRtf(RichText()),
        QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\fs20}"));
    QCOMPARE(
        writeRtf(RichText::fromPlainText(QStringLiteral("a\nb"), fmt(24, QStringLiteral("Verdana")))),
        QByteArray(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}}a\\par b}"));
}

// Each row gives raw RTF and the plain text the reader must produce; formatting is not compared
// here.
void TestRtf::readerText_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Outside a symbol font these stay private-use characters: 65536 - 3913 = 61623 = 0xF0B7, and
    // -4031 gives 0xF041.
    QTest::newRow("negative \\u") << rtfOf("\\u-3913?\\u-4031?") << QStringLiteral("\uf0b7\uf041");
    QTest::newRow("\\uc2 skips two fallbacks") << rtfOf("{\\uc2\\u228\\'E8a}b") << QStringLiteral("\u00e4b");
    QTest::newRow("\\uc0 skips nothing") << rtfOf("\\uc0\\u915 G") << QStringLiteral("\u0393G");
    QTest::newRow("\\uc is scoped by the group") << rtfOf("{\\uc0 x}\\u228?b") << QStringLiteral("x\u00e4b");
    QTest::newRow("a control word counts as a fallback")
        << rtfOf("\\uc1\\u228\\'e4x\\u8216\\lquote y") << QStringLiteral("\u00e4x\u2018y");
    QTest::newRow("a brace ends the fallback") << rtfOf("\\uc3\\u228{b}c") << QStringLiteral("\u00e4bc");
    QTest::newRow("surrogate pair") << rtfOf("\\u-10179?\\u-8704?") << QString::fromUcs4(U"\U0001F600");
    // \bin5 plus its delimiter skips the five bytes "}{\}{" whatever they are; inside the \* group
    // \bin3 skips "}}}", the next brace closes the group and c follows.
    QTest::newRow("\\bin data with braces is skipped")
        << rtfOf("a\\bin5 }{\\}{b{\\*\\x\\bin3 }}}}c") << QStringLiteral("abc");
    QTest::newRow("\\* destinations are dropped")
        << rtfOf("a{\\*\\unknown b{\\b c}}d{\\*\\generator x;}e") << QStringLiteral("ade");
    // These destinations are dropped by name even without \*, including their nested groups and
    // hex picture data.
    QTest::newRow("known destinations are dropped without \\*")
        << rtfOf(
               "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\pict\\dibitmap0 0a0b}x"
               "{\\header h}{\\footnote f}{\\object{\\objdata 00}}")
        << QStringLiteral("x");
    // The \*\fldinst group with the link target is dropped; the \fldrslt group's text is what is
    // shown.
    QTest::newRow("field result kept, instruction dropped")
        << rtfOf("{\\field{\\*\\fldinst HYPERLINK \"http://a\"}{\\fldrslt link}}") << QStringLiteral("link");
    QTest::newRow("\\upr takes the Unicode half")
        << rtfOf("{\\upr{G}{\\*\\ud{\\u915?}}}") << QStringLiteral("\u0393");
    // \~, \- and \_ give no-break space, soft hyphen and no-break hyphen, the escaped brackets and
    // backslash are literal, and \| and \: give nothing.
    QTest::newRow("control symbols") << rtfOf("a\\~b\\-c\\_d\\{\\}\\\\\\|\\:e")
                                     << QStringLiteral("a\u00a0b\u00adc\u2011d{}\\e");
    QTest::newRow("special character words")
        << rtfOf("\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\emspace\\enspace")
        << QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u2003\u2002");
    QTest::newRow("\\line, \\tab and a raw tab")
        << rtfOf("a\\line b\\tab c\td") << QStringLiteral("a") + kLine + QStringLiteral("b\tc\td");
    QTest::newRow("raw line ends are not text") << rtfOf("a\r\nb\nc\rd") << QStringLiteral("abcd");
    // A backslash followed by LF or CR LF acts as \par, unlike the bare line ends in the row
    // before.
    QTest::newRow("backslash before a line end is a paragraph")
        << rtfOf("a\\\nb\\\r\nc") << QStringLiteral("a\nb\nc");
    // Only the first blank after a control word is its delimiter: two blanks after \b leave one,
    // three after \b0 leave two.
    QTest::newRow("one blank after a word is its delimiter")
        << rtfOf("\\b  x\\b0   y") << QStringLiteral(" x  y");
    QTest::newRow("a final \\par is the last paragraph mark") << rtfOf("a\\par") << QStringLiteral("a");
    QTest::newRow("two final \\par leave an empty paragraph")
        << rtfOf("a\\par\\par") << QStringLiteral("a\n");
    // Each \cell adds a tab between cells (an empty cell gives two tabs in a row), each \row ends
    // a paragraph, and the final \par ends the e paragraph.
    QTest::newRow("table rows become tab-separated paragraphs")
        << rtfOf(
               "\\trowd\\cellx100\\cellx200\\cellx300\\pard\\intbl a\\cell\\cell c\\cell\\row"
               "\\trowd\\cellx100\\pard\\intbl d\\cell\\row\\pard e\\par")
        << QStringLiteral("a\t\tc\nd\ne");
    // The \nonesttables group's text is not read, nested cells are separated by a tab, and the
    // rows give the two paragraphs A-tab-B and C.
    QTest::newRow("nested table fallback is not text")
        << rtfOf(
               "\\pard\\intbl\\itap2 A\\nestcell B\\nestcell{\\*\\nesttableprops\\trowd\\nestrow}"
               "{\\nonesttables FALLBACK\\par}\\pard\\intbl\\itap1 C\\cell\\row")
        << QStringLiteral("A\tB\nC");
    QTest::newRow("unknown words and their parameters are ignored")
        << rtfOf("\\foo12 \\barbaz-3 a\\x b") << QStringLiteral("ab");
    // The parameter 1 of \rtf ends at the letter f, so foobar is text, not part of the control
    // word.
    QTest::newRow("a parameter ended by a letter")
        << QByteArray("{\\rtf1foobar}") << QStringLiteral("foobar");
    QTest::newRow("\\ansicpg decodes bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\xe8}") << QStringLiteral("\u041f\u0440\u0438");
    // Each font's \fcharset chooses the code page for bytes written in that font, one per \fN
    // switch.
    QTest::newRow("\\fcharset decides per font")
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset161 A;}{\\f2\\fcharset238 A;}}"
               "\\f0\\'80\\f1\\'d9\\f2\\'c8}")
        << QStringLiteral("\u20ac\u03a9\u010c");
    // Two \' escapes in a row combine into one character in a double-byte code page, giving two
    // characters from four bytes.
    QTest::newRow("double-byte code page gathers lead and trail bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 G;}}\\f0\\'82\\'a0\\'8c\\'b3}")
        << QStringLiteral("\u3042\u5143");
    QTest::newRow("\\mac is Mac Roman")
        << QByteArray("{\\rtf1\\mac \\'8e\\'a5}") << QStringLiteral("\u00e9\u2022");
    QTest::newRow("\\pc is code page 437")
        << QByteArray("{\\rtf1\\pc \\'82\\'b0}") << QStringLiteral("\u00e9\u2591");
    QTest::newRow("invalid code page falls back to 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg0 \\'e9}") << QStringLiteral("\u00e9");
    QTest::newRow("symbol font bytes are the font's codes")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil\\fcharset2 "
               "Symbol;}}\\f0\\'b7a\\u-4031\\'41\\'e9}")
        << QStringLiteral("\u00b7aA\u00e9");
    QTest::newRow("text after the document is ignored")
        << QByteArray("{\\rtf1 a}b}c{d}") << QStringLiteral("a");
    // The explicit length 13 keeps the four NUL bytes after the 9-byte document; the literal alone
    // would stop at the first NUL.
    QTest::newRow("storage trailer is ignored")
        << QByteArray("{\\rtf1 a}\0\0\0\0", 13) << QStringLiteral("a");
}

void TestRtf::readerText() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(readRtf(rtf).toPlainText(), text);
}

// Each row gives RTF and the whole RichText expected, so formats, marks and run splits are
// compared along with the text.
void TestRtf::readerFormats_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<RichText>("expected");
    const CharFormat plain = fmt(24);
    QTest::newRow("toggles and their 0 forms")
        << rtfOf("\\b b\\b0\\i i\\i0\\ul u\\ul0\\ulw w\\ulnone\\strike s\\strike0 n\\uldb d")
        << doc({para(
               {TextRun{QStringLiteral("b"), bold(plain)}, TextRun{QStringLiteral("i"), italic(plain)},
                TextRun{QStringLiteral("uw"), underline(plain)}, TextRun{QStringLiteral("s"), strike(plain)},
                TextRun{QStringLiteral("n"), plain}, TextRun{QStringLiteral("d"), underline(plain)}},
               underline(plain))});
    // \plain clears bold and size back to 24 and returns to the \deff0 font Verdana; \cf1 has no
    // colour table entry to name, so a is uncoloured.
    QTest::newRow("\\plain resets to 12 pt in the default font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Verdana;}{\\f1 Times;}}\\deff0\\f1\\fs40\\b\\cf1 a\\plain b}")
        << doc({para({TextRun{QStringLiteral("a"), bold(fmt(40, QStringLiteral("Times")))},
                      TextRun{QStringLiteral("b"), fmt(24, QStringLiteral("Verdana"))}},
                     fmt(24, QStringLiteral("Verdana")))});
    QTest::newRow("groups scope character formatting")
        << rtfOf("a{\\b b{\\i c}d}e")
        << doc({para({TextRun{QStringLiteral("a"), plain}, TextRun{QStringLiteral("b"), bold(plain)},
                      TextRun{QStringLiteral("c"), italic(bold(plain))},
                      TextRun{QStringLiteral("d"), bold(plain)}, TextRun{QStringLiteral("e"), plain}},
                     plain)});
    QTest::newRow("\\fs without a parameter is 12 pt")
        << rtfOf("\\fs50 a\\fs b")
        << doc({para({TextRun{QStringLiteral("a"), fmt(50)}, TextRun{QStringLiteral("b"), plain}}, plain)});
    // Without a leading empty entry, \cf0 is red; the second, empty entry gives plain text, and
    // \cf9 past the end also gives plain text.
    QTest::newRow("colour table indexed literally")
        << rtfOf("{\\colortbl\\red255\\green0\\blue0;;\\red0\\green0\\blue255;}\\cf0 r\\cf1 a\\cf2 b\\cf9 c")
        << doc({para({TextRun{QStringLiteral("r"), colored(plain, qRgb(255, 0, 0))},
                      TextRun{QStringLiteral("a"), plain},
                      TextRun{QStringLiteral("b"), colored(plain, qRgb(0, 0, 255))},
                      TextRun{QStringLiteral("c"), plain}},
                     plain)});
    // The \qj before the final \par gives the empty last paragraph justified alignment, while
    // \pard set the c paragraph back to left.
    QTest::newRow("paragraph takes the alignment in force at \\par; \\pard resets it")
        << rtfOf("\\qc a\\par\\qr b\\par\\pard c\\par\\qj\\par")
        << doc({para({TextRun{QStringLiteral("a"), plain}}, plain, ParagraphAlignment::Center),
                para({TextRun{QStringLiteral("b"), plain}}, plain, ParagraphAlignment::Right),
                para({TextRun{QStringLiteral("c"), plain}}, plain),
                para({}, plain, ParagraphAlignment::Justify)});
    // The \*\panose and \*\falt groups are left out of the name, the entry missing its opening
    // brace still counts, \'cf is decoded with f7's charset 204, and unknown \f99 falls back to
    // the default.
    QTest::newRow("fonts are kept by name, even unknown ones")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f3\\froman\\fcharset0\\fprq2{\\*\\panose 0202}No Such Font Xyz{\\*\\falt "
               "Q};}"
               "\\f7\\fnil\\fcharset204 Brace\\'cf less;}\\f3 a\\f7 b\\f99 c}")
        << doc({para({TextRun{QStringLiteral("a"), fmt(24, QStringLiteral("No Such Font Xyz"))},
                      TextRun{QStringLiteral("b"), charset(fmt(24, QStringLiteral("Brace\u041f less")), 204)},
                      TextRun{QStringLiteral("c"), plain}},
                     plain)});
    QTest::newRow("\\deff font for text that names none")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 Tahoma;}}x}")
        << doc({para({TextRun{QStringLiteral("x"), fmt(24, QStringLiteral("Tahoma"))}},
                     fmt(24, QStringLiteral("Tahoma")))});
    // 65536 - 3844 = 61692 = 0xF0FC, which in a charset-2 font becomes its byte code U+00FC.
    QTest::newRow("symbol charset kept with the font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset2 Wingdings;}}\\f0\\fs60\\u-3844?\\par}")
        << doc({para({TextRun{QStringLiteral("\u00fc"), charset(fmt(60, QStringLiteral("Wingdings")), 2)}},
                     charset(fmt(60, QStringLiteral("Wingdings")), 2))});
    // Input with no opening brace reads as an empty RichText rather than as text.
    QTest::newRow("no rtf at all gives the empty text") << QByteArray("plain words, no braces") << RichText();

    // A list paragraph pasted from a word processor: its bullet or number comes first, as list
    // text, the bullet usually as a symbol font's code.
    const auto list = [](const char *body) {
        return QByteArray(
                   "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                   "{\\f1\\fswiss\\fcharset0 Calibri;}{\\f3\\froman\\fcharset2 Symbol;}"
                   "{\\f4\\fmodern\\fcharset0 Courier New;}{\\f5\\fnil\\fcharset2 Wingdings;}}") +
               body + "}";
    };
    // Calibri at 22 is what \f1\fs22 gives in the list documents; listLine expects the whole
    // paragraph, bullet included, as one Calibri run.
    const CharFormat calibri = fmt(22, QStringLiteral("Calibri"));
    const auto listLine = [&](const QString &text) { return doc({para({TextRun{text, calibri}}, calibri)}); };
    // The Symbol \'b7 bullet becomes U+2022, the list tab becomes a blank, and both join the
    // following Calibri text as a single run.
    QTest::newRow("list bullet in Symbol reads as a bullet in the text's font")
        << list("{\\listtext\\pard\\plain\\f3\\fs22 \\'b7\\tab}\\pard\\plain\\f1\\fs22 Ada\\par")
        << listLine(QStringLiteral("\u2022 Ada"));
    QTest::newRow("list bullet as a private-use \\u with its fallback")
        << list("{\\listtext\\f3\\fs22 \\u-3913\\'b7\\tab}\\f1\\fs22 Ada")
        << listLine(QStringLiteral("\u2022 Ada"));
    QTest::newRow("list bullet as a private-use character in a text font")
        << list("{\\listtext\\f1\\fs22 \\u-3913?\\tab}\\f1\\fs22 Ada")
        << listLine(QStringLiteral("\u2022 Ada"));
    // A Wingdings bullet maps to a different character than a Symbol bullet.
    QTest::newRow("list bullet from Wingdings")
        << list("{\\listtext\\f5\\fs22 \\'a7\\tab}\\f1\\fs22 Ada") << listLine(QStringLiteral("\u25aa Ada"));
    QTest::newRow("older \\pntext list bullet")
        << list("{\\pntext\\f3\\fs22 \\'b7\\tab}\\f1\\fs22 Ada") << listLine(QStringLiteral("\u2022 Ada"));
    QTest::newRow("list number is text, its tab a space")
        << list("{\\listtext\\f1\\fs22 2.\\tab}\\f1\\fs22 Ada") << listLine(QStringLiteral("2. Ada"));
    // A bullet written in a text font is kept as it is and in that font, so it stays a run of its
    // own before the Calibri text.
    QTest::newRow("list bullet in a text font stays in it")
        << list("{\\listtext\\f4\\fs22 o\\tab}\\f1\\fs22 Ada")
        << doc({para({TextRun{QStringLiteral("o "), fmt(22, QStringLiteral("Courier New"))},
                      TextRun{QStringLiteral("Ada"), calibri}},
                     calibri)});
    // The list text has no \fs and the paragraph no text, so the bullet takes 24 half-points and
    // the f0 default font.
    QTest::newRow("list bullet of an empty paragraph takes the default font")
        << list("{\\listtext\\f3 \\'b7\\tab}\\par")
        << doc({para({TextRun{QStringLiteral("\u2022 "), fmt(24, QStringLiteral("Times New Roman"))}},
                     fmt(24, QStringLiteral("Times New Roman")))});
    // After the list text, \f3 \'b7 is ordinary symbol text and stays U+00B7 in Symbol; the mark
    // takes Symbol because that format is in force at the end.
    QTest::newRow("symbol text outside list text keeps its font")
        << list("{\\listtext\\f3\\fs22 \\'b7\\tab}\\f1\\fs22 x\\f3 \\'b7")
        << doc({para({TextRun{QStringLiteral("\u2022 x"), calibri},
                      TextRun{QStringLiteral("\u00b7"), charset(fmt(22, QStringLiteral("Symbol")), 2)}},
                     charset(fmt(22, QStringLiteral("Symbol")), 2))});
}

void TestRtf::readerFormats() {
    QFETCH(QByteArray, rtf);
    QFETCH(RichText, expected);
    QCOMPARE(readRtf(rtf), expected);
}

// Every row must still yield at least one paragraph, and text read before the damage must survive.
void TestRtf::malformed_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty input") << QByteArray() << QString();
    QTest::newRow("only an open brace") << QByteArray("{") << QString();
    QTest::newRow("group never closed") << QByteArray("{\\rtf1 abc{\\b def") << QStringLiteral("abcdef");
    QTest::newRow("too many closing braces") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("a");
    QTest::newRow("ends in a backslash") << QByteArray("{\\rtf1 ab\\") << QStringLiteral("ab");
    QTest::newRow("ends in a hex escape") << QByteArray("{\\rtf1 ab\\'4") << QStringLiteral("ab");
    // A minus without a digit is no parameter, so it is text.
    QTest::newRow("ends in a parameter sign") << QByteArray("{\\rtf1 ab\\u-") << QStringLiteral("ab-");
    QTest::newRow("bad hex digits are dropped")
        << QByteArray("{\\rtf1 x\\'zzy\\'3?z}") << QStringLiteral("xyz");
    QTest::newRow("hex escape cut by a brace") << QByteArray("{\\rtf1 x\\'4{y}}") << QStringLiteral("xy");
    // A \bin count larger than what is left skips to the end, so only a remains.
    QTest::newRow("huge \\bin") << QByteArray("{\\rtf1 a\\bin2147483647 xyz}") << QStringLiteral("a");
    QTest::newRow("\\bin past 32 bits")
        << QByteArray("{\\rtf1 a\\bin99999999999999 xyz}") << QStringLiteral("a");
    // A negative count skips nothing, so the blank is the delimiter and xyz is text.
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 xyz}") << QStringLiteral("axyz");
    QTest::newRow("absurd numbers")
        << QByteArray("{\\rtf1\\fs99999999999 \\f2147483648 \\cf-5 \\uc-3 \\u99999 a\\u-99999 b\\fs-4 c}")
        << QStringLiteral("\ufffda\ufffdbc");
    // The over-long word is dropped together with its parameter 5, and the blank after it is a
    // delimiter.
    QTest::newRow("control word longer than 32 letters")
        << QByteArray("{\\rtf1 a\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop5 b}") << QStringLiteral("ab");
    QTest::newRow("raw control bytes are not text") << QByteArray("{\\rtf1 a") + '\0' +
                                                           QByteArray(
                                                               "b\x01\x1f"
                                                               "c}")
                                                    << QStringLiteral("abc");
    // The document ends inside the font table, so no body text was ever reached.
    QTest::newRow("font table never closed")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Ti") << QString();
    QTest::newRow("body inside the font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil Verdana;}\\pard\\f0 Hello\\par}}")
        << QStringLiteral("Hello");
    // \* followed by a blank is not followed by a control word, so the group is not dropped and
    // the blank after it is text, giving the leading blank.
    QTest::newRow("\\* before text is harmless") << QByteArray("{\\rtf1{\\* a}b}") << QStringLiteral(" ab");
    // Outside a group of their own, \info and \pict must not drop the text after them.
    QTest::newRow("root-level destination word does not swallow the document")
        << QByteArray("{\\rtf1\\info a\\pict b}") << QStringLiteral("ab");
}

void TestRtf::malformed() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const RichText read = readRtf(rtf);
    QVERIFY(!read.paragraphs.isEmpty());
    QCOMPARE(read.toPlainText(), text);
}

// Cutting a document anywhere gives a readable document whose text starts the whole text.
void TestRtf::everyPrefixReads() {
    const CharFormat base = fmt();
    // No Unicode escape here: a cut inside its number reads as another character.
    const RichText text = doc({
        line({TextRun{QStringLiteral("Ab \u00e9{}\\"), bold(colored(base, qRgb(1, 2, 3)))}},
             ParagraphAlignment::Center),
        para({}, fmt(40)),
        line({TextRun{QStringLiteral("x\ty"), symbolFont()}, TextRun{QStringLiteral("z"), italic(fmt(30))}}),
    });
    // n runs from 0 to the full size inclusive, covering the empty input and the whole document,
    // and each cut's plain text must start the whole text.
    const QByteArray full = writeRtf(text);
    const QString whole = text.toPlainText();
    for (qsizetype n = 0; n <= full.size(); ++n) {
        const QString part = readRtf(full.left(n)).toPlainText();
        QVERIFY2(whole.startsWith(part),
                 qPrintable(QStringLiteral("prefix %1 gives \"%2\"").arg(n).arg(part)));
    }
}

// Random bytes and random RTF-like token soup never crash the reader or make it keep
// anything that is not text.
void TestRtf::randomBytesRead() {
    // A fixed seed makes every round the same on every run, so a failure can be reproduced from
    // the hex input in its message.
    QRandomGenerator random(20261211);
    static const char *const tokens[] = {"{",     "}",     "\\",        "\\'",        "\\u",
                                         "\\bin", "\\*",   "\\fonttbl", "\\colortbl", "\\upr",
                                         "\\uc",  "\\par", "\\cell",    "\\row",      "\\f",
                                         "-",     "9",     "32",        " ",          ";",
                                         "a",     "\xe9",  "\\pict",    "\\fldinst",  "\\nesttableprops"};
    // round % 2 picks whether an RTF header comes first and round % 4 < 2 picks raw bytes over
    // tokens, so the four combinations each get 100 rounds.
    for (int round = 0; round < 400; ++round) {
        QByteArray input = round % 2 ? QByteArray("{\\rtf1 ") : QByteArray();
        // bounded(1, 400) excludes its upper bound, so each input adds between 1 and 399 bytes or
        // tokens.
        const int length = int(random.bounded(1, 400));
        for (int i = 0; i < length; ++i) {
            if (round % 4 < 2)
                input.append(char(random.bounded(256)));
            else
                input.append(tokens[random.bounded(int(std::size(tokens)))]);
        }
        // Paragraph breaks must only appear as separate paragraphs, so no run may hold \n, \r or
        // U+2029.
        const RichText read = readRtf(input);
        QVERIFY(!read.paragraphs.isEmpty());
        for (const Paragraph &p : read.paragraphs)
            for (const TextRun &run : p.runs)
                for (QChar c : run.text)
                    QVERIFY2(c != u'\n' && c != u'\r' && c.unicode() != 0x2029, input.toHex().constData());
        // The reader gives the value in normalized form, which the writer keeps exactly.
        QCOMPARE(read, read.normalized());
        QCOMPARE(readRtf(writeRtf(read)), read);
    }
}

// x sits 100,000 groups deep and is absent from the expected text, yet the braces still balance: c
// returns to the bold group and d, after it closes, is not bold.
void TestRtf::deepNestingIsBounded() {
    const int depth = 100000;
    QByteArray input = "{\\rtf1 a{\\b b";
    input += QByteArray(depth, '{') + "x" + QByteArray(depth, '}');
    input += "c}d}";
    const RichText read = readRtf(input);
    QCOMPARE(read.toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(read.paragraphs[0].runs.last().format.bold, false);
}

// The name of a symbol font is a name, not symbol codes: what is read comes back unchanged from
// what is written (U+F0B7 came back as U+00B7, so a label's font changed at its first save).
void TestRtf::symbolFontNameSurvives_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family");
    QTest::newRow("private-use character before the charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\fnil\\u-3913?\\fcharset2 x;}}}\\f0 a}")
        << QString(QChar(0xF0B7)) + QStringLiteral("x");
    // The \'b7 in the name is read as U+00B7 and stays so through the round trip.
    QTest::newRow("Latin-1 character")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset2 Sym\\'b7;}}\\f0 a}")
        << QStringLiteral("Sym\u00b7");
}

void TestRtf::symbolFontNameSurvives() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    const RichText read = readRtf(rtf);
    QCOMPARE(read.paragraphs.first().runs.first().format.family, family);
    QCOMPARE(read.paragraphs.first().runs.first().format.charset, 2);
    QCOMPARE(readRtf(writeRtf(read)), read);
}

// Hostile sizes and counts are cut to what a label can hold, by the reader as by normalized(),
// and the reader keeps nothing beyond that while reading.
void TestRtf::labelLimits_data() {
    using namespace label_limits;
    // Each row gives the expected paragraph count, total runs, total characters and the largest
    // half-point size found in runs or marks.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("largestHalfPoints");
    // 2,000 paragraphs are cut to kMaxParagraphs, and 32767 half-points falls to kMaxHalfPoints;
    // with no text there are no runs.
    QByteArray pars = "{\\rtf1\\fs32767 ";
    for (int i = 0; i < 2000; ++i)
        pars += "\\par ";
    QTest::newRow("2,000 paragraphs at the largest size")
        << pars + "}" << kMaxParagraphs << 0 << 0 << kMaxHalfPoints;
    QByteArray alternating = "{\\rtf1 ";
    // Each x differs in format from its neighbours, so no two merge; runs are cut at kMaxRuns, and
    // with one character each the character count equals it.
    for (int i = 0; i < 100000; ++i)
        alternating += i % 2 ? "\\b0\\i x" : "\\i0\\b x";
    QTest::newRow("100,000 alternating bold and italic runs")
        << alternating + "}" << 1 << kMaxRuns << kMaxRuns << 24;
    QTest::newRow("a 200,000-character word")
        << "{\\rtf1\\fs20 " + QByteArray(200000, 'w') + "}" << 1 << 1 << kMaxCharacters << 20;
    // All words share one format and form one run, so only the character limit cuts, at
    // kMaxCharacters.
    QByteArray words = "{\\rtf1\\fs32767 ";
    for (int i = 0; i < 2000; ++i)
        words += "word" + QByteArray::number(i) + ' ';
    QTest::newRow("2,000 words at the largest size")
        << words + "}" << 1 << 1 << kMaxCharacters << kMaxHalfPoints;
    // The cut falls inside the third paragraph; the later ones keep their marks, empty.
    QByteArray late = "{\\rtf1 " + QByteArray(kMaxCharacters / 2, 'a') + "\\par " +
                      QByteArray(kMaxCharacters / 2 - 1, 'b') + "\\par cc\\par\\fs40 dd\\par ee}";
    // The a and b paragraphs leave too little room for all of cc, so three runs remain; dd and ee
    // keep no text, but the \fs40 in force reaches their marks, giving the largest size 40.
    QTest::newRow("text after the cut leaves empty paragraphs") << late << 5 << 3 << kMaxCharacters << 40;
}

void TestRtf::labelLimits() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, paragraphs);
    QFETCH(int, runs);
    QFETCH(int, characters);
    QFETCH(int, largestHalfPoints);
    const RichText read = readRtf(rtf);
    QCOMPARE(read.paragraphs.size(), paragraphs);
    int runCount = 0, characterCount = 0, largest = 0;
    for (const Paragraph &p : read.paragraphs) {
        // Marks count toward the largest size because empty paragraphs carry their size only
        // there.
        largest = qMax(largest, p.markFormat.halfPoints);
        for (const TextRun &run : p.runs) {
            ++runCount;
            characterCount += int(run.text.size());
            largest = qMax(largest, run.format.halfPoints);
        }
    }
    QCOMPARE(runCount, runs);
    QCOMPARE(characterCount, characters);
    QCOMPARE(largest, largestHalfPoints);
    // The same cut whichever way the text comes in.
    QCOMPARE(read, read.normalized());
    QCOMPARE(readRtf(writeRtf(read)), read);
    RichText whole = read;
    // limitToLabel is called on a copy, so read stays as it was, and on a value the reader already
    // limited it must return false.
    QVERIFY(!whole.limitToLabel());
}

// QTEST_APPLESS_MAIN builds main without an application object; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestRtf)
#include "tst_rtf.moc"
