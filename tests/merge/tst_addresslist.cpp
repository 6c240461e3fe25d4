// The address-list readers: real-world CSV files and vCards as named columns and rows, the
// lenient rules with their notes, and every bad input refused with a message naming its line.
#include "merge/AddressList.h"

#include <QFile>
#include <QTest>

#include <algorithm>

// Lets QList<QStringList> serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(QM_TEST_DATA "/lists/") + name);
    // qFatal stops the whole run, so a missing fixture is never mistaken for a failing row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

}  // namespace

class TestAddressList : public QObject {
    Q_OBJECT
private slots:
    void realWorldFiles_data();
    void realWorldFiles();
    void lenientRules_data();
    void lenientRules();
    void badInput_data();
    void badInput();
    void separatorInsideQuotesDoesNotMisleadDetection();
    void fileErrors();
    void progressAndCancel_data();
    void progressAndCancel();
    void unusedPropertiesOfAnyLength();
};

// "lines" holds the 1-based line of the file on which each row begins, one entry per expected row.
void TestAddressList::realWorldFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("spreadsheet CSV with BOM and CRLF")
        << "spreadsheet-bom-crlf.csv"
        << QStringList{"First Name", "Last Name", "Company", "Street", "City", "State", "ZIP"}
        << QList<QStringList>{{"Ada", "Lovelace", "Analytical Engines, Ltd.", "12 Analytical Row", "London",
                               "", "W1A 1AA"},
                              {"Grace", "Hopper", "", "1 Compiler Way, Suite \"B\"", "Arlington", "VA",
                               "22201"},
                              {"Zoë", "Ångström", "Öresund AB", "Storgatan 5", "Malmö", "", "211 34"}}
        << QList<int>{2, 3, 4};
    // The separator is found to be ';' and the text is decoded without any BOM; a value holding a
    // ';' still stays one value.
    QTest::newRow("semicolon CSV in Windows-1252")
        << "semicolon-cp1252.csv" << QStringList{"Name", "Firma", "Straße", "PLZ", "Ort"}
        << QList<QStringList>{{"Jürgen Müller", "Bäckerei Müller", "Hauptstraße 7", "80331", "München"},
                              {"Renée Weiß", "", "Königsallee 12", "40212", "Düsseldorf"},
                              {"Dörte Groß", "Groß & Söhne; Nachf.", "Am Kai 1", "20457", "Hamburg"}}
        << QList<int>{2, 3, 4};
    QTest::newRow("quoted street over two lines")
        << "quoted-multiline.csv" << QStringList{"Name", "Street", "City"}
        << QList<QStringList>{{"Ada Lovelace", "12 Analytical Row\nFlat 3", "London"},
                              {"Charles Babbage", "1 Dorset Street", "London"}}
        << QList<int>{2, 4};
    QTest::newRow("UTF-16 tab-separated text")
        << "unicode-text.txt" << QStringList{"Name", "City", "Country"}
        << QList<QStringList>{{"Søren Kierkegaard", "København", "Danmark"},
                              {"Tōru Takemitsu", "東京", "日本"}}
        << QList<int>{2, 3};
    // Every vCard file gets this fixed column set, seven columns, which matches the width of each
    // expected row below.
    const QStringList vcard = kVCardColumns;
    // Line numbers are each card's BEGIN line. Folded lines are joined. Several street parts
    // become one value joined by newlines, and organization units are joined with ", ".
    QTest::newRow("address book vCard 3.0 with folded lines")
        << "address-book-3.0.vcf" << vcard
        << QList<QStringList>{{"Ada King Lovelace", "Analytical Engines, Ltd., Research",
                               "12 Analytical Row\nBack entrance\nFlat 3", "London", "Greater London",
                               "W1A 1AA", "United Kingdom"},
                              {"Rear Admiral Grace Brewster Murray Hopper", "", "1 Compiler Way", "Arlington",
                               "VA", "22201", "USA"},
                              {"Émile Zola", "Les Éditions Charpentier", "", "", "", "", ""}}
        << QList<int>{1, 15, 24};
    // Of a card's two addresses, only the one marked preferred is taken.
    QTest::newRow("vCard 4.0 preferred second address")
        << "contacts-4.0.vcf" << vcard
        << QList<QStringList>{{"Alan Turing", "", "Computing Machine Laboratory, Coupland Building",
                               "Manchester", "", "M13 9PL", "UK"}}
        << QList<int>{1};
    // Quoted-printable values of a 2.1 card are decoded before they become text.
    QTest::newRow("vCard 2.1 quoted-printable")
        << "phone-2.1.vcf" << vcard
        << QList<QStringList>{{"Jürgen Müller", "", "Hauptstraße 7", "München", "", "80331", "Deutschland"}}
        << QList<int>{1};
}

void TestAddressList::realWorldFiles() {
    QFETCH(QString, file);
    QFETCH(QStringList, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    const AddressList list = readAddressList(fixture(file));
    QCOMPARE(list.columns, columns);
    QCOMPARE(list.rows.toList(), rows);
    // Checks where each row started, which is what the notes and error messages refer to.
    QCOMPARE(list.rows.lines(), lines);
}

void TestAddressList::lenientRules_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    // Matched with contains(), so other notes may accompany the expected one.
    QTest::addColumn<QString>("note");  // a note holding this, or none at all when empty

    // Names repeat regardless of case. "phone" repeats "Phone" and becomes "phone (2)", and the
    // next "Phone" becomes "Phone (3)"; each numbered name keeps its own spelling.
    QTest::newRow("repeated column names are numbered")
        << QByteArray("Name,Phone,phone,Phone\nAda,1,2,3\n")
        << QStringList{"Name", "Phone", "phone (2)", "Phone (3)"}
        << QList<QStringList>{{"Ada", "1", "2", "3"}}
        << "Line 1: the column name \"phone\" is used twice; column 3 is called \"phone (2)\".";
    // The column's 1-based place gives the name; here 2.
    QTest::newRow("unnamed column with values gets its place as name")
        << QByteArray("Name,,City\nAda,x,London\n") << QStringList{"Name", "Column 2", "City"}
        << QList<QStringList>{{"Ada", "x", "London"}}
        << "Line 1: column 2 has no name; it is called \"Column 2\".";
    // Unlike the unnamed middle column above, empty trailing columns with no values are dropped
    // with no note at all.
    QTest::newRow("trailing separators are dropped quietly")
        << QByteArray("Name;City;;\r\nAda;London;;\r\nGrace;Arlington;;\r\n") << QStringList{"Name", "City"}
        << QList<QStringList>{{"Ada", "London"}, {"Grace", "Arlington"}} << QString();
    // Ada's row has 2 values and is padded to 3 with an empty City; the next row is unaffected.
    QTest::newRow("short row is padded with a note")
        << QByteArray("Name,Street,City\nAda,12 Row\nGrace,1 Way,Arlington\n")
        << QStringList{"Name", "Street", "City"}
        << QList<QStringList>{{"Ada", "12 Row", ""}, {"Grace", "1 Way", "Arlington"}}
        << "Line 2 has 2 of 3 values; the others are left empty.";
    // A line of separators only, like ",", counts as blank and is skipped like an empty line.
    QTest::newRow("blank lines and separator-only lines are skipped")
        << QByteArray("\n\nName,City\n\n,\nAda,London\n\n") << QStringList{"Name", "City"}
        << QList<QStringList>{{"Ada", "London"}} << QString();
    // Unquoted values are trimmed and a quote inside them stays literal. Text after a closing
    // quote is appended: "Grace" Hopper gives Grace Hopper, and "3""" gives 3".
    QTest::newRow("blanks around unquoted values, quote inside a value, text after a closing quote")
        << QByteArray("Name , Size\n  Ada  , 5\" disk\n\"Grace\" Hopper, \"3\"\"\"\n")
        << QStringList{"Name", "Size"} << QList<QStringList>{{"Ada", "5\" disk"}, {"Grace Hopper", "3\""}}
        << QString();
    // With no separator the file is one column, and a last line without a line end is still a row.
    QTest::newRow("one column without separator")
        << QByteArray("Name\nAda Lovelace\nGrace Hopper") << QStringList{"Name"}
        << QList<QStringList>{{"Ada Lovelace"}, {"Grace Hopper"}} << QString();
    // A lone CR ends a line, and tab is detected as the separator.
    QTest::newRow("CR-only line ends and no final line end")
        << QByteArray("Name\tCity\rAda\tLondon\rGrace\tArlington") << QStringList{"Name", "City"}
        << QList<QStringList>{{"Ada", "London"}, {"Grace", "Arlington"}} << QString();
    // A trailing \x1a byte adds no row.
    QTest::newRow("a DOS end-of-file mark is no row")
        << QByteArray("Name\r\nAda\r\n\x1a") << QStringList{"Name"} << QList<QStringList>{{"Ada"}}
        << QString();
    QTest::newRow("Windows-1252 quotes and euro sign")
        << QByteArray(
               "Name,Note\nAda,\x93"
               "caf\xe9\x94 \x80"
               "5\n")
        << QStringList{"Name", "Note"} << QList<QStringList>{{"Ada", "\u201Ccaf\u00E9\u201D \u20AC5"}}
        << QString();
    // =0D=0A becomes a line break, while the =01 control character and the lone =0D are dropped,
    // giving "12 Row\nFlat 3".
    QTest::newRow("quoted-printable line breaks and control characters")
        << QByteArray(
               "BEGIN:VCARD\nFN:Ada\nADR;ENCODING=QUOTED-PRINTABLE:;;12 Row=0D=0AFlat 3=01=0D;London;;;\n"
               "END:VCARD\n")
        << kVCardColumns << QList<QStringList>{{"Ada", "", "12 Row\nFlat 3", "London", "", "", ""}}
        << QString();
    // The card with only a TEL is dropped and counted in the note; the other card still gives its
    // row.
    QTest::newRow("vCard without name or address is left out")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nFN:Ada\nEND:VCARD\n")
        << kVCardColumns << QList<QStringList>{{"Ada", "", "", "", "", "", ""}}
        << "1 vCard(s) without a name, organization or address are left out.";
    QTest::newRow("a spreadsheet's sep= line names the separator and is no row")
        << QByteArray("sep=;\r\nName;Street, City\r\nAda;12 Row, London\r\n")
        << QStringList{"Name", "Street, City"} << QList<QStringList>{{"Ada", "12 Row, London"}} << QString();
    QTest::newRow("a quoted sep= line")
        << QByteArray("\"sep=,\"\nName,Note\nAda,a;b;c\n") << QStringList{"Name", "Note"}
        << QList<QStringList>{{"Ada", "a;b;c"}} << QString();
    // A quoted "" is an empty value, blanks around a quoted "q" are dropped, and a trailing empty
    // value after the last separator is kept for column D.
    QTest::newRow("empty values between others, doubled quotes, empty values at the end")
        << QByteArray("A,B,C,D\n,\"x \"\"y\"\"\",,\n\"\",,,z\n  \"q\"  , \"\" ,r,\n")
        << QStringList{"A", "B", "C", "D"}
        << QList<QStringList>{{"", "x \"y\"", "", ""}, {"", "", "", "z"}, {"q", "", "r", ""}} << QString();
    QTest::newRow("a stray quote that swallows rows is noted")
        << QByteArray(
               "Name,Street,City\nAda,\"12 Row,London\nGrace,1 Way,Arlington\nBob,2 Lane,Paris\"\n"
               "Carl,3 Road,Rome\n")
        << QStringList{"Name", "Street", "City"}
        << QList<QStringList>{{"Ada", "12 Row,London\nGrace,1 Way,Arlington\nBob,2 Lane,Paris", ""},
                              {"Carl", "3 Road", "Rome"}}
        << "Line 2: a quoted value runs on to line 4 and holds lines that look like rows. If addresses are "
           "missing, a quote in it may be stray.";
    // The note column is empty, which requires no notes at all: a multi-line quoted value alone
    // raises no warning.
    QTest::newRow("a quoted street over lines is no stray quote")
        << QByteArray("Name,Street,City\nAda,\"Flat 3, Old Rectory\n12 Row, Back\",London\n")
        << QStringList{"Name", "Street", "City"}
        << QList<QStringList>{{"Ada", "Flat 3, Old Rectory\n12 Row, Back", "London"}} << QString();
    // FN is not split at ';'. The escapes \, \; and \n become a comma, a semicolon and a line
    // break.
    QTest::newRow("vCard FN is text: a semicolon, escaped or not, stays")
        << QByteArray(
               "BEGIN:VCARD\nVERSION:3.0\nFN:Dr. Jane Roe; Attorney at Law\nEND:VCARD\n"
               "BEGIN:VCARD\nFN:Roe\\, Jane\\; Esq.\\nLaw Office\nEND:VCARD\n")
        << kVCardColumns
        << QList<QStringList>{{"Dr. Jane Roe; Attorney at Law", "", "", "", "", "", ""},
                              {"Roe, Jane; Esq.\nLaw Office", "", "", "", "", "", ""}}
        << QString();
    // CHARSET is applied to the bytes left after quoted-printable decoding, and each property may
    // name its own.
    QTest::newRow("vCard CHARSET of quoted-printable bytes")
        << QByteArray(
               "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=93=8C=8B=9E\n"
               "ADR;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:;;=CF=F0=E8=E2=E5=F2;;;;\nEND:VCARD\n")
        << kVCardColumns
        << QList<QStringList>{{"\u6771\u4EAC", "", "\u041F\u0440\u0438\u0432\u0435\u0442", "", "", "", ""}}
        << QString();
    QTest::newRow("vCard CHARSET of eight-bit text")
        << QByteArray(
               "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=WINDOWS-1251:\xCF\xF0\xE8\xE2\xE5\xF2\nEND:VCARD\n")
        << kVCardColumns
        << QList<QStringList>{{"\u041F\u0440\u0438\u0432\u0435\u0442", "", "", "", "", "", ""}} << QString();
    QTest::newRow("vCard CHARSET not known is noted")
        << QByteArray(
               "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=X-NOWHERE;ENCODING=QUOTED-PRINTABLE:Ada=20L\nEND:"
               "VCARD\n")
        << kVCardColumns << QList<QStringList>{{"Ada L", "", "", "", "", "", ""}}
        << "Line 3: the character set \"X-NOWHERE\" is not known here; its text is read as UTF-8 or "
           "Windows-1252 and may look wrong.";
}

void TestAddressList::lenientRules() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, note);
    const AddressList list = readAddressList(bytes);
    QCOMPARE(list.columns, columns);
    QCOMPARE(list.rows.toList(), rows);
    // An empty expected note demands an empty notes list; the joined notes are printed on failure.
    if (note.isEmpty())
        QVERIFY2(list.notes.isEmpty(), qPrintable(list.notes.join('\n')));
    else
        QVERIFY2(list.notes.contains(note), qPrintable(list.notes.join('\n')));
}

// Each row must throw AddressListError with exactly this message.
void TestAddressList::badInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty file") << QByteArray() << "The file holds no addresses: it is empty.";
    // Whitespace-only lines count as empty, just as zero bytes do.
    QTest::newRow("only blank lines")
        << QByteArray("\r\n\r\n  \n") << "The file holds no addresses: it is empty.";
    QTest::newRow("header without rows")
        << QByteArray("\nName,City\n")
        << "The file holds no addresses: line 2 names the columns, but no row follows.";
    QTest::newRow("binary file") << QByteArray(
                                        "Name,City\nAda,London\n\x7f"
                                        "ELF\x02\x01\x01\x00\x00",
                                        30)
                                 << "This file is not an address list: line 3 holds binary data.";
    QTest::newRow("unterminated quote swallows the rest")
        << QByteArray("Name,Street\nAda,12 Row\nGrace,\"1 Way\nBob,2 Lane\nCarl,3 Road\n")
        << "Line 3: a quoted value begins here but its closing quote is missing, so the rest of the file "
           "would be one value.";
    // 70,000 bytes pass 64 KiB (65,536) with no closing quote, which gives its own message instead
    // of the swallow-the-rest one.
    QTest::newRow("unterminated quote runs past 64 KiB")
        << QByteArray("Name\nAda\n\"") + QByteArray(70000, 'x')
        << "Line 3: the quoted value that begins here runs on for more than 64 KiB. Is its closing quote "
           "missing?";
    // 65,537 is one byte over 64 KiB, and this value is unquoted.
    QTest::newRow("value longer than 64 KiB")
        << QByteArray("Name,Note\nAda,x\nGrace,") + QByteArray(65537, 'y') + "\n"
        << "Line 3: a value is longer than 64 KiB: this is not an address list.";
    // The separator is known from the header, so the extra comma in "1 Way, Suite B" yields 4
    // values.
    QTest::newRow("row with more values than the header")
        << QByteArray("Name,Street,City\nAda,12 Row,London\nGrace,1 Way, Suite B,Arlington\n")
        << "Line 3 has 4 values, but line 1 names 3 columns. Does a value hold a separator without quotes?";
    QTest::newRow("a header of empty names is a blank line")
        << QByteArray(",,\nName,City\n")
        << "The file holds no addresses: line 2 names the columns, but no row follows.";
    QTest::newRow("too many columns") << QByteArray("a") + QByteArray(1200, ',') + "\nx\n"
                                      << "Line 1 holds more than 1000 values: this is not an address list.";
    QTest::newRow("vCard cut short")
        << QByteArray("BEGIN:VCARD\nFN:Ada\nEND:VCARD\nBEGIN:VCARD\nFN:Grace\n")
        << "Line 4: the vCard that begins here has no END:VCARD: the file is cut short.";
    QTest::newRow("vCards without any address")
        << QByteArray("BEGIN:VCARD\nTEL:1\nEND:VCARD\n")
        << "The file holds no addresses: no vCard has a name, organization or address.";
    QTest::newRow("vCard value longer than 64 KiB")
        << QByteArray("BEGIN:VCARD\nFN:Ada\nEND:VCARD\nBEGIN:VCARD\nFN:") + QByteArray(70000, 'z') +
               "\nEND:VCARD\n"
        << "Line 4: the vCard that begins here holds a value longer than 64 KiB.";
    // 1,000,001 rows, one more than the limit.
    QTest::newRow("more rows than a list holds")
        << QByteArray("Name\n") + QByteArray("a\n").repeated(1000001)
        << "The file holds more than 1000000 addresses: this is not an address list.";
    // The length is checked before the value is split: 1.2 million parts are never made.
    QTest::newRow("vCard address of a million parts")
        << QByteArray("BEGIN:VCARD\nFN:Ada\nADR:") + QByteArray(1200000, ';') + "\nEND:VCARD\n"
        << "Line 3: a name, organization or address is longer than 1 MiB: this is not an address list.";
    QTest::newRow("vCard address folded past 1 MiB")
        << QByteArray("BEGIN:VCARD\nFN:Ada\nADR:;;") + QByteArray(" x\n").repeated(1100000) + "END:VCARD\n"
        << "Line 3: a name, organization or address is longer than 1 MiB: this is not an address list.";
}

// A read that succeeds fails the row and reports how many rows came back.
void TestAddressList::badInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        const AddressList list = readAddressList(bytes);
        QFAIL(qPrintable(QStringLiteral("read %1 rows").arg(list.rows.size())));
    } catch (const AddressListError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestAddressList::separatorInsideQuotesDoesNotMisleadDetection() {
    // Semicolons inside quoted values outnumber the commas of the header; the commas split every
    // record alike, the semicolons do not.
    const AddressList list =
        readAddressList("Name,Company,City\nAda,\"A; B; C; D\",London\nGrace,\"E; F\",Arlington\n");
    // The header's commas are chosen as the separator even though the quoted values hold more
    // semicolons.
    QCOMPARE(list.columns, (QStringList{"Name", "Company", "City"}));
    QCOMPARE(list.rows[0], (QStringList{"Ada", "A; B; C; D", "London"}));
}

void TestAddressList::fileErrors() {
    // A missing path and a directory both throw rather than giving an empty list.
    QVERIFY_THROWS_EXCEPTION(AddressListError,
                             readAddressListFile(QStringLiteral(QM_TEST_DATA "/lists/missing.csv")));
    QVERIFY_THROWS_EXCEPTION(AddressListError, readAddressListFile(QStringLiteral(QM_TEST_DATA "/lists")));
    const AddressList list = readAddressListFile(QStringLiteral(QM_TEST_DATA "/lists/quoted-multiline.csv"));
    QCOMPARE(list.rows.size(), 2);
}

// Both inputs make at least 40,000 rows, enough for several progress reports.
void TestAddressList::progressAndCancel_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CSV") << QByteArray("Name,City\n") + QByteArray("Ada,London\n").repeated(100000);
    QTest::newRow("vCards") << QByteArray("BEGIN:VCARD\nFN:Ada\nEND:VCARD\n").repeated(40000);
}

void TestAddressList::progressAndCancel() {
    QFETCH(QByteArray, bytes);
    // Reported as reading goes on, up to the whole text.
    QList<qsizetype> done;
    qsizetype total = 0;
    // The callback gets bytes done and the total, and returns true to keep reading.
    ReadProgress watch{[&](qsizetype d, qsizetype t) {
        done.append(d);
        total = t;
        return true;
    }};
    const AddressList list = readAddressList(bytes, watch);
    QVERIFY(list.rows.size() >= 40000);
    // At least three reports that never go backwards, and the last one equals the input's full
    // byte size.
    QVERIFY(done.size() >= 3);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QCOMPARE(done.last(), total);
    QCOMPARE(total, bytes.size());

    // Cancelled at the second report: an error that says it was cancelled.
    int reports = 0;
    // Returns true on the first call and false on the second. reports == 2 then shows no report
    // comes after a refusal.
    ReadProgress cancel{[&reports](qsizetype, qsizetype) { return ++reports < 2; }};
    try {
        readAddressList(bytes, cancel);
        QFAIL("read to the end");
    } catch (const AddressListError &error) {
        QVERIFY(error.cancelled());
        QCOMPARE(reports, 2);
    }
}

void TestAddressList::unusedPropertiesOfAnyLength() {
    // A photo of 3 MiB, folded and in one line, and a quoted-printable note of 20,000 soft line
    // breaks: passed over, the card read.
    QByteArray card = "BEGIN:VCARD\nVERSION:2.1\nPHOTO;ENCODING=BASE64:" + QByteArray(3 << 20, 'A') + "\n";
    // The LOGO value goes on over 200,000 folded lines, which the reader must walk past without
    // keeping.
    card += "LOGO:x\n" + QByteArray(" AAAA\n").repeated(200000);
    // Each '=' at a line end is a soft break that joins the next line; the value ends at the "x"
    // line with no '='.
    card += "NOTE;ENCODING=QUOTED-PRINTABLE:x=\n" + QByteArray("x=\n").repeated(20000) + "x\n";
    card += "FN:Ada\nEND:VCARD\n";
    const AddressList list = readAddressList(card);
    // The 3 MiB photo is over the 1 MiB limit on names and addresses, yet no error results: that
    // limit covers only the properties that make a row.
    QCOMPARE(list.rows.toList(), (QList<QStringList>{{"Ada", "", "", "", "", "", ""}}));
}

QTEST_GUILESS_MAIN(TestAddressList)
#include "tst_addresslist.moc"
