// Where the program keeps its files: beside itself while its folder is writable and holds the
// layout file, else in the user's places with the data from ../share/quillmark/.
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
}  // namespace

class ProgramPlacesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_root;  // a prefix: bin/, share/quillmark/, config/, home/Documents/

private slots:
    void initTestCase() {
        SetApplicationIdentity();
        m_root = m_dir.path() + QLatin1Char('/');
    }
    void cleanup() {
        setProgramFolderForTesting(QString());
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
    }

    void chooses_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("layoutBeside");
        QTest::addColumn<bool>("layoutShared");
        QTest::addColumn<bool>("documentsExist");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("dataFolder");  // relative to the prefix
        QTest::addColumn<QString>("documentFolder");

        // The build folder and a portable folder: nothing changes.
        QTest::newRow("writable, layout beside") << true << true << false << true << false << "bin/"
                                                 << "bin/";
        QTest::newRow("writable, layout beside and shared") << true << true << true << true << false << "bin/"
                                                            << "bin/";
        // A missing layout file is reported where the portable program keeps it.
        QTest::newRow("writable, no layout anywhere") << true << false << false << true << false << "bin/"
                                                      << "bin/";
        // An install the user may write (or root running /usr/bin/quillmark): no ini in bin/.
        QTest::newRow("writable, layout shared only")
            << true << false << true << true << true << "share/quillmark/"
            << "home/Documents/";
        QTest::newRow("read-only install") << false << false << true << true << true << "share/quillmark/"
                                           << "home/Documents/";
        QTest::newRow("read-only install, no documents folder")
            << false << false << true << false << true << "share/quillmark/"
            << "home/";
        // A portable folder on a read-only medium keeps reading its data beside itself.
        QTest::newRow("read-only portable folder") << false << true << false << true << true << "bin/"
                                                   << "home/Documents/";
    }
    void chooses() {
        QFETCH(bool, writable);
        QFETCH(bool, layoutBeside);
        QFETCH(bool, layoutShared);
        QFETCH(bool, documentsExist);
        QDir().mkpath(m_root + QStringLiteral("bin"));
        QDir().mkpath(m_root + QStringLiteral("home"));
        if (layoutBeside)
            touch(m_root + QStringLiteral("bin/QMKML.LLO"));
        if (layoutShared)
            touch(m_root + QStringLiteral("share/quillmark/QMKML.LLO"));
        if (documentsExist)
            QDir().mkpath(m_root + QStringLiteral("home/Documents"));

        ProgramPlacesInput input;
        input.programFolder = m_root + QStringLiteral("bin");  // the slash is added
        input.programFolderWritable = writable;
        input.configHome = m_root + QStringLiteral("config");
        input.documentsFolder = m_root + QStringLiteral("home/Documents");
        input.homeFolder = m_root + QStringLiteral("home");
        input.dataHome = m_root + QStringLiteral("data");
        const ProgramPlaces places = chooseProgramPlaces(input);

        QFETCH(QString, dataFolder);
        QFETCH(QString, documentFolder);
        QTEST(places.installed, "installed");
        QCOMPARE(places.dataFolder, m_root + dataFolder);
        QCOMPARE(places.documentFolder, m_root + documentFolder);
        QCOMPARE(places.iniFile, places.installed ? m_root + QStringLiteral("config/quillmark/QMKML.ini")
                                                  : m_root + QStringLiteral("bin/QMKML.ini"));
        // The person's own layouts go where they can be written: never into a shared folder.
        QCOMPARE(places.userLayoutFile, places.installed
                                            ? m_root + QStringLiteral("data/quillmark/QMKUSER.LLO")
                                            : m_root + QStringLiteral("bin/QMKUSER.LLO"));
    }

    // The running program's own choice: from its folder, $XDG_CONFIG_HOME and $HOME; choosing
    // the user's places makes the config folder, so the first write finds it.
    void readOnlyFolderWritesToTheUsersConfig() {
        touch(m_root + QStringLiteral("share/quillmark/QMKML.LLO"));
        touch(m_root + QStringLiteral("bin/quillmark"));
        QDir().mkpath(m_root + QStringLiteral("home"));
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root + QStringLiteral("config")));
        qputenv("HOME", QFile::encodeName(m_root + QStringLiteral("home")));

        setProgramFolderForTesting(m_root + QStringLiteral("bin"), FolderAccess::ReadOnly);
        QVERIFY(programPlaces().installed);
        QVERIFY(QFileInfo(m_root + QStringLiteral("config/quillmark")).isDir());
        QCOMPARE(IniFileName(), m_root + QStringLiteral("config/quillmark/QMKML.ini"));
        QCOMPARE(layoutFileName(), m_root + QStringLiteral("share/quillmark/QMKML.LLO"));
        QCOMPARE(programPlaces().documentFolder, m_root + QStringLiteral("home/"));  // no Documents
        ProfileFile(IniFileName()).writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 75);
        QCOMPARE(ProfileFile(IniFileName()).readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0),
                 75);
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("bin/QMKML.ini")));

        // The same folder, writable: everything stays beside the executable.
        touch(m_root + QStringLiteral("bin/QMKML.LLO"));
        setProgramFolderForTesting(m_root + QStringLiteral("bin"));
        QVERIFY(!programPlaces().installed);
        QCOMPARE(IniFileName(), m_root + QStringLiteral("bin/QMKML.ini"));
        QCOMPARE(layoutFileName(), m_root + QStringLiteral("bin/QMKML.LLO"));

        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
    }
};

QTEST_GUILESS_MAIN(ProgramPlacesTest)
#include "tst_programplaces.moc"
