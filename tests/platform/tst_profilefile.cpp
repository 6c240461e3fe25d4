// The ini file's Windows private-profile semantics: what a write keeps, how values read, and that
// damaged files read what they can without harm.
#include "platform/ProfileFile.h"

#include "WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The tests write test.ini in one temporary folder through put and read it back raw through got.
// The comparisons are byte for byte, with line ends and stray bytes included.
class TestProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("test.ini")); }
    // The old file is removed first in every case, so a null array leaves no file and a row can
    // test a missing file. A QVERIFY failing here only returns from put, but the failure is still
    // recorded for the test.
    void put(const QByteArray &bytes) {
        QFile::remove(path());
        if (bytes.isNull())
            return;
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // This is empty when the file cannot be opened, which is also what a missing file reads as.
    QByteArray got() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void writeKeepsEverythingElse_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Only "Key = old " changes, and it becomes "Key=new" without its blanks. [B]'s Key, the
        // comment and every CR LF stay as they were.
        QTest::newRow("CR LF file: only the key's line changes")
            << QByteArray("; comment\r\n[A]\r\nx=1\r\nKey = old \r\ny=2\r\n\r\n[B]\r\nKey=b\r\n") << "A"
            << "Key"
            << "new" << QByteArray("; comment\r\n[A]\r\nx=1\r\nKey=new\r\ny=2\r\n\r\n[B]\r\nKey=b\r\n");
        // The key's line takes the spelling passed in ("Main"), while the section header keeps its
        // own spelling ("[Zooming]").
        QTest::newRow("section and key match without regard to case")
            << QByteArray("[Zooming]\nMAIN=5\nProp=30\n") << "zooming"
            << "Main"
            << "7" << QByteArray("[Zooming]\nMain=7\nProp=30\n");
        // z=3 goes straight after x=1, ahead of the blank line that separates [A] from [B].
        QTest::newRow("new key after the section's last line, before its blank lines")
            << QByteArray("[A]\nx=1\n\n[B]\ny=2\n") << "A"
            << "z"
            << "3" << QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n");
        // The new line goes after x=1, with the file's CR LF put between them. The file still ends
        // without a line end, as it did before.
        QTest::newRow("new key in the last section, file without final line end")
            << QByteArray("[A]\r\nx=1") << "a"
            << "z"
            << "3" << QByteArray("[A]\r\nx=1\r\nz=3");
        // No [Printer] exists, so a line end goes after x=1 and the new section and key are added
        // after it, ending in LF like the file's other line.
        QTest::newRow("new section appended at the end")
            << QByteArray("[A]\nx=1") << "Printer"
            << "TopMarginNudge"
            << "-20" << QByteArray("[A]\nx=1\n[Printer]\nTopMarginNudge=-20\n");
        // A file whose lines end in a bare CR gets its new key on a line ending the same way.
        QTest::newRow("CR-only line ends are kept and used") << QByteArray("[A]\rx=1\r") << "A"
                                                             << "y"
                                                             << "2" << QByteArray("[A]\rx=1\ry=2\r");
        // [A] and [a] are the same section, and only the first copy's k is written.
        QTest::newRow("duplicate sections: the first is written")
            << QByteArray("[A]\nk=1\n[a]\nk=2\n") << "A"
            << "k"
            << "9" << QByteArray("[A]\nk=9\n[a]\nk=2\n");
        // The newline in the value is written as a blank, so k stays one line and m=2 is
        // untouched.
        QTest::newRow("a line break in the value cannot split the line")
            << QByteArray("[A]\nk=1\nm=2\n") << "A"
            << "k"
            << "a\nb" << QByteArray("[A]\nk=a b\nm=2\n");
        // With no file, a new one is made holding only the section and the key, ending in LF.
        QTest::newRow("missing file is created with LF") << QByteArray() << "Zooming"
                                                         << "Main"
                                                         << "100" << QByteArray("[Zooming]\nMain=100\n");
        // The explicit length keeps the leading NUL byte. The binary bytes and the line without
        // '=' come back unchanged around the rewritten k.
        QTest::newRow("damage elsewhere is kept byte for byte")
            << QByteArray("\x00\xff\xfe junk\n[A]\nnoequals\nk=1\n[\n", 26) << "A"
            << "k"
            << "2" << QByteArray("\x00\xff\xfe junk\n[A]\nnoequals\nk=2\n[\n", 26);
    }
    // One writeString goes through a temporary ProfileFile, and then the whole file is compared
    // with the expected bytes.
    void writeKeepsEverythingElse() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        put(before);
        ProfileFile(path()).writeString(section, key, value);
        QCOMPARE(got(), after);
    }

    // Every row reads S/k with -777 as the default, so def marks a value that is refused or
    // absent.
    void readInteger_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected");
        const int def = -777;
        QTest::newRow("decimal") << QByteArray("[S]\nk=42\n") << 42;
        QTest::newRow("negative") << QByteArray("[S]\nk=-250\n") << -250;
        QTest::newRow("plus sign") << QByteArray("[S]\nk=+7\n") << 7;
        QTest::newRow("blanks around are ignored") << QByteArray("[S]\n  K  =  12 \t\r\n") << 12;
        // The prefix 0x, in either case, reads the rest as hex: 1F is 31.
        QTest::newRow("0x1F is hex") << QByteArray("[S]\nk=0x1F\n") << 31;
        QTest::newRow("0X1f is hex") << QByteArray("[S]\nk=0X1f\n") << 31;
        QTest::newRow("0x alone is not a number") << QByteArray("[S]\nk=0x\n") << def;
        QTest::newRow("0x with bad digits") << QByteArray("[S]\nk=0xG1\n") << def;
        // $ is also a hex prefix, and a sign may come before it: -$10 is -16.
        QTest::newRow("$1F is hex") << QByteArray("[S]\nk=$1F\n") << 31;
        QTest::newRow("-$10 is negative hex") << QByteArray("[S]\nk=-$10\n") << -16;
        QTest::newRow("$ alone") << QByteArray("[S]\nk=$\n") << def;
        // Hex keeps the 32-bit pattern, so 0xFFFFFFFF is -1 as an int. The decimal 2147483648
        // further down is refused instead.
        QTest::newRow("hex uses all 32 bits") << QByteArray("[S]\nk=0xFFFFFFFF\n") << -1;
        QTest::newRow("letters") << QByteArray("[S]\nk=abc\n") << def;
        // Letters after the digits refuse the whole value; it is not read as 12.
        QTest::newRow("digits then letters") << QByteArray("[S]\nk=12abc\n") << def;
        QTest::newRow("empty value") << QByteArray("[S]\nk=\n") << def;
        QTest::newRow("largest int") << QByteArray("[S]\nk=2147483647\n") << 2147483647;
        QTest::newRow("smallest int") << QByteArray("[S]\nk=-2147483648\n") << int(-2147483647 - 1);
        // One past the largest int in decimal, or hex needing more than 32 bits, reads the
        // default.
        QTest::newRow("beyond 32 bits") << QByteArray("[S]\nk=2147483648\n") << def;
        QTest::newRow("hex beyond 32 bits") << QByteArray("[S]\nk=0x100000000\n") << def;
        QTest::newRow("missing key") << QByteArray("[S]\nother=1\n") << def;
        QTest::newRow("key in another section") << QByteArray("[T]\nk=1\n[S]\n") << def;
        // A key above the first section header belongs to no section.
        QTest::newRow("key before any section") << QByteArray("k=1\n[S]\n") << def;
        QTest::newRow("missing file") << QByteArray() << def;
        QTest::newRow("duplicate keys: first wins") << QByteArray("[S]\nk=1\nk=2\n") << 1;
        // Sections match without regard to case, and only the first copy counts: [s]'s k=1 wins
        // over the later [S].
        QTest::newRow("duplicate sections: first wins") << QByteArray("[s]\nk=1\n[S]\nk=2\n") << 1;
        // Even when the first copy of S has no k, the k in a later copy is not found.
        QTest::newRow("key after duplicate section only") << QByteArray("[S]\n[S]\nk=2\n") << def;
        // The length 10 keeps the NUL between 1 and 2: 4 bytes for "[S]\n", then k=1, NUL, 2 and
        // the LF. The value is refused; it is not read as 1.
        QTest::newRow("NUL in the value") << QByteArray("[S]\nk=1\0002\n", 10) << def;
    }
    void readInteger() {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        put(file);
        QCOMPARE(ProfileFile(path()).readInteger(QStringLiteral("S"), QStringLiteral("k"), -777), expected);
    }

    // readBool reads any nonzero integer as true and 0 as false, and a non-number gives the
    // default passed in, as "word" shows both ways. readString trims the blanks around a value,
    // and an empty value reads as empty, not as the default.
    void readBoolAndString() {
        put("[S]\nt=2\nf=0\nword=yes\nempty=\nname = Times New Roman \r\n");
        const ProfileFile ini(path());
        QCOMPARE(ini.readBool("S", "t", false), true);
        QCOMPARE(ini.readBool("S", "f", true), false);
        QCOMPARE(ini.readBool("S", "word", true), true);
        QCOMPARE(ini.readBool("S", "word", false), false);
        QCOMPARE(ini.readString("S", "name", "x"), QStringLiteral("Times New Roman"));
        QCOMPARE(ini.readString("S", "empty", "x"), QString());
        QCOMPARE(ini.readString("S", "missing", "x"), QStringLiteral("x"));
    }

    // A 5000-character value reads as its first 1023 characters, and the long line does not
    // disturb the key after it.
    void readStringIsCutAt1023Characters() {
        const QByteArray longValue(5000, 'a');
        put("[S]\nk=" + longValue + "\nnext=1\n");
        const ProfileFile ini(path());
        QCOMPARE(ini.readString("S", "k", QString()), QString(1023, u'a'));
        QCOMPARE(ini.readInteger("S", "next", 0), 1);
    }

    // Each row reads S/k with -1 as the default, writes 6, reads it again and compares the raw
    // file. found() builds the expected bytes by changing k=5 to k=6, so no other byte may change.
    void damagedFilesReadWhatTheyCan_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected");           // S/k, -1 when not found
        QTest::addColumn<QByteArray>("afterWrite");  // after writing S/k=6
        // 37 is odd, so i * 37 + 11 runs through all 256 byte values in every 256 steps. The 4096
        // bytes hold each value 16 times, NUL, CR and LF among them.
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 37 + 11) & 0xff);
        const auto found = [](const QByteArray &file) { return QByteArray(file).replace("k=5", "k=6"); };
        const QByteArray binary = garbage + "\n[S]\nk=5\n";
        QTest::newRow("binary garbage before the section") << binary << 5 << found(binary);
        // sizeof counts the NULs inside the literal, and minus one drops only its terminating NUL.
        static const char nulText[] = "\0\0[X]\0\n[S]\nk=5\n\0";
        const QByteArray nuls(nulText, sizeof nulText - 1);  // read past the literal before
        QTest::newRow("NUL bytes around") << nuls << 5 << found(nuls);
        // The padding and the 9 bytes after it come to kMaxFileSize - 91, still under the limit,
        // so the file is read.
        const QByteArray longLine = QByteArray(ProfileFile::kMaxFileSize - 100, 'x') + "\n[S]\nk=5\n";
        QTest::newRow("line of nearly the size limit") << longLine << 5 << found(longLine);
        // The malformed bytes in the key and the value do not stop the next line's key from
        // reading.
        const QByteArray utf8("[S]\n\xc3\x28=\xff\nk=5\n");
        QTest::newRow("invalid UTF-8") << utf8 << 5 << found(utf8);
        // "[S" opens a section "S" (the rest of the line is its name), "[" one without a name.
        QTest::newRow("keys without = and unclosed brackets")
            << QByteArray("[S\nfoo\n[S]\nbar\n[\nk=5\n") << -1
            << QByteArray("[S\nfoo\nk=6\n[S]\nbar\n[\nk=5\n");
    }
    void damagedFilesReadWhatTheyCan() {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        QFETCH(QByteArray, afterWrite);
        put(file);
        ProfileFile ini(path());
        // In the last row, "[S" opens S and its line foo has no '='. The later [S] is a duplicate,
        // so it is ignored, and k=5 sits under the nameless "[". The read gives -1, and the write
        // adds k=6 to the first S, after foo.
        QCOMPARE(ini.readInteger("S", "k", -1), expected);
        ini.writeInteger("S", "k", 6);
        QCOMPARE(ini.readInteger("S", "k", 0), 6);
        QVERIFY(got() == afterWrite);
    }

    // The first MRU section's lines come back as written, comment and blank lines left out and the
    // bare line kept. The later [mru] copy adds nothing, and [Other]'s line ends the section.
    void sectionLinesInFileOrder() {
        put("[MRU]\r\nF1=/b/second.QMK\r\n; a comment\r\n\r\nX=/c/third=odd.QMK\r\nbare line\r\n[Other]\r\n"
            "F0=/other\r\n[mru]\r\nF0=/dup\r\n");
        QCOMPARE(ProfileFile(path()).readSectionLines("mru"),
                 QStringList({"F1=/b/second.QMK", "X=/c/third=odd.QMK", "bare line"}));
        // A section that is not there gives an empty list.
        QCOMPARE(ProfileFile(path()).readSectionLines("none"), QStringList());
    }

    void sectionLinesStopAtTheCap() {
        // The cap counts the lines returned, not the lines in the file: the blank line between F0
        // and F1 uses none of it, and a cap of 0 returns no lines.
        put("[MRU]\nF0=a\n\nF1=b\nF2=c\nF3=d\n");
        QCOMPARE(ProfileFile(path()).readSectionLines("MRU", 2), QStringList({"F0=a", "F1=b"}));
        QCOMPARE(ProfileFile(path()).readSectionLines("MRU", 0), QStringList());
    }

    // A damaged settings file far beyond any real one, or a FIFO or device in its place: every
    // value reads its default at once (a FIFO used to block the start for good), and a write
    // never replaces the oversized file with one made of defaults.
    void oversizedOrSpecialFileReadsDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("one byte over the size limit") << QStringLiteral("large");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
    }
    void oversizedOrSpecialFileReadsDefaults() {
        QFETCH(QString, kind);
        // Any earlier file is removed, so that mkfifo can create the name.
        put(QByteArray());
        QByteArray large = "[S]\nk=5\n[MRU]\n";
        // The padding brings the total to kMaxFileSize + 1 bytes. Without the size check, the S
        // and MRU sections at the start would read.
        large += QByteArray(ProfileFile::kMaxFileSize + 1 - large.size(), 'x');
        if (kind == QLatin1String("large"))
            put(large);
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        // Making the object and reading from it must return at once, even on a FIFO that nobody
        // writes to.
        ProfileFile ini(path());
        QCOMPARE(ini.readInteger("S", "k", -1), -1);
        QCOMPARE(ini.readSectionLines("MRU"), QStringList());
        QVERIFY(!ini.sectionExists("S"));
        // Only the oversized file is written to: the write throws, and every byte of the file
        // stays as it was.
        if (kind == QLatin1String("large")) {
            QVERIFY_THROWS_EXCEPTION(ProfileWriteError, ini.writeInteger("S", "k", 6));
            QVERIFY(got() == large);
        }
        // The FIFO or the large file is removed, so the next test starts without it.
        QFile::remove(path());
    }

    // Every section in one pass reads as the reads one key at a time do: the first of duplicate
    // sections (in any letter case), the first of duplicate keys, blanks trimmed, keys before any
    // section and comment lines left out.
    void sectionsInOnePass() {
        // stray=1 comes before any section. In [A], " x = 1 " trims to x=1, ";c=2" is a comment
        // and x=3 is a duplicate. [b] has an empty y, [a] repeats A, and "[B ]" trims to a second
        // copy of b, so there are two sections, A and b.
        put("stray=1\r\n[A]\r\n x = 1 \r\n;c=2\r\nx=3\r\n[b]\r\ny=\r\n[a]\r\nx=9\r\n[B ]\r\n");
        const ProfileFile ini(path());
        const QList<ProfileFile::Section> sections = ini.sections();
        QCOMPARE(ini.sectionNames(), (QStringList{"A", "b"}));
        QCOMPARE(sections[0].keys.size(), 2);
        // value() finds keys without regard to case, so "X" finds x, and it agrees with
        // readString.
        QCOMPARE(sections[0].value("X"), std::optional<QString>("1"));
        QCOMPARE(ini.readString("A", "x", "-"), QStringLiteral("1"));
        QCOMPARE(sections[0].value("c"), std::optional<QString>());
        // An empty value is present as "", unlike a missing key, which gives an empty optional.
        QCOMPARE(sections[1].value("y"), std::optional<QString>(""));
        QCOMPARE(sections[1].value("z"), std::optional<QString>());
    }

    // Access::Once: one read for many keys, one rewrite for many writes, and nothing written
    // without commit.
    void onceAccessReadsAndWritesOnce() {
        put("; kept\r\n[A]\r\nx=1\r\n");
        ProfileFile ini(path(), ProfileFile::Access::Once);
        QCOMPARE(ini.readInteger("A", "x", 0), 1);
        put("[A]\r\nx=2\r\n");  // changed behind its back: the object keeps what it read
        QCOMPARE(ini.readInteger("A", "x", 0), 1);
        put("; kept\r\n[A]\r\nx=1\r\n");
        // Under Once, writes change only the object's copy. The read sees 3 at once, while the
        // file keeps its old bytes until commit.
        ini.writeInteger("A", "x", 3);
        ini.writeString("B", "name", "Arial");
        ini.writeBool("A", "on", true);
        QCOMPARE(ini.readInteger("A", "x", 0), 3);
        QCOMPARE(got(), QByteArray("; kept\r\n[A]\r\nx=1\r\n"));
        ini.commit();
        // commit rewrites the file once: x changes in place, on=1 follows it in A, and [B] is
        // added at the end, all with the file's CR LF. The comment stays.
        QCOMPARE(got(), QByteArray("; kept\r\n[A]\r\nx=3\r\non=1\r\n[B]\r\nname=Arial\r\n"));
        {
            // Destroying the object without commit drops its write, so the file still holds 3.
            ProfileFile dropped(path(), ProfileFile::Access::Once);
            dropped.writeInteger("A", "x", 9);
        }
        QCOMPARE(ProfileFile(path()).readInteger("A", "x", 0), 3);
    }

    void eraseSectionRemovesEveryCopy() {
        put("; top\r\n[MRU]\r\nF0=a\r\n[Keep]\r\nk=1\r\n[mru]\r\nF0=b\r\n");
        // [MRU] and [mru] both go, each with its lines, matched without regard to case. A later
        // write makes a single new section at the end, and erasing a section that is absent leaves
        // the bytes alone.
        ProfileFile ini(path());
        ini.eraseSection("Mru");
        QCOMPARE(got(), QByteArray("; top\r\n[Keep]\r\nk=1\r\n"));
        ini.writeString("MRU", "F0", "c");
        QCOMPARE(got(), QByteArray("; top\r\n[Keep]\r\nk=1\r\n[MRU]\r\nF0=c\r\n"));
        ini.eraseSection("absent");
        QCOMPARE(got(), QByteArray("; top\r\n[Keep]\r\nk=1\r\n[MRU]\r\nF0=c\r\n"));
    }

    // Writes go through a new file renamed over the old: the link and the permissions must stay.
    void writeKeepsLinkAndPermissions() {
        const QString real = m_dir.filePath(QStringLiteral("real.ini"));
        const QString link = m_dir.filePath(QStringLiteral("link.ini"));
        {
            QFile file(real);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[A]\nk=1\n");
        }
        // Owner read-write and group read is set here, so the rewritten file has to carry this
        // mode across.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFileDevice::Permissions before = QFileInfo(real).permissions();
        QVERIFY(QFile::link(real, link));
        ProfileFile(link).writeInteger("A", "k", 2);
        // The link must still be a symbolic link, and the new value must reach the target file
        // through it.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ProfileFile(real).readInteger("A", "k", 0), 2);
        QCOMPARE(QFileInfo(real).permissions(), before);
        // No leftover file named after real.ini, whether hidden or not, may remain in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList({"real.ini.*", ".real.ini.*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // Where the folder takes no new file the settings are rewritten in place; a write that stops
    // part-way (a full disk) puts the previous bytes back and is reported.
    void failedRewriteInPlaceKeepsThePreviousFile() {
        const QByteArray previous = "; kept\r\n[A]\r\nk=1\r\n";
        put(previous);
        ProfileFile ini(path());
        // Under the 1000-byte limit a 4000-character value cannot be written, so the write stops
        // part-way and throws ProfileWriteError. The file must then hold its previous bytes.
        const QString large(4000, u'x');
        {
            NoTemporaryFiles refused;
            FileSizeLimit limit(1000);
            QVERIFY(limit.isSet());
            QVERIFY_THROWS_EXCEPTION(ProfileWriteError, ini.writeString("A", "big", large));
        }
        QCOMPARE(got(), previous);
        {
            NoTemporaryFiles refused;
            ini.writeString("A", "k", "2");  // in place, with room: written
        }
        QCOMPARE(got(), QByteArray("; kept\r\n[A]\r\nk=2\r\n"));
    }

    void refusedWriteRaisesWithTheFullPath_data() {
        QTest::addColumn<QString>("file");
        // The parent folder does not exist, so no file can be made there.
        QTest::newRow("folder does not exist") << m_dir.filePath("missing/QMKML.ini");
        QTest::newRow("name is a folder") << m_dir.filePath("folder.ini");
    }
    void refusedWriteRaisesWithTheFullPath() {
        QFETCH(QString, file);
        // folder.ini is made as a folder, so the second row's name is taken and the write fails.
        QDir(m_dir.path()).mkdir("folder.ini");
        ProfileFile ini(file);
        try {
            ini.writeInteger("S", "k", 1);
            QFAIL("no error raised");
        } catch (const ProfileWriteError &error) {
            // The message holds the path exactly as it was given to the constructor.
            QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + file);
        }
        // After the failure, reads still work and find no k, so the default comes back.
        QCOMPARE(ini.readInteger("S", "k", 3), 3);
    }
};

// No widgets are used in these tests, so they run under a core application without a GUI.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
