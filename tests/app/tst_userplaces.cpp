// The two arrangements of the running program: beside itself (a writable folder that holds the
// layout file) and installed (a read-only bin/ with the data in ../share/quillmark/), each
// keeping its preferences and recent files between runs in its own place.

#include "AppFixture.h"

#include "platform/ProfileFile.h"

class UserPlacesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row runs the same test once: false leaves the program folder writable, true makes it a
    // read-only install whose data sits in ../share/quillmark/.
    void keepsSettingsBetweenRuns_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("writable program folder") << false;
        QTest::newRow("read-only program folder") << true;
    }
    void keepsSettingsBetweenRuns() {
        QFETCH(bool, installed);
        AppFixture app;
        // User folders are placed inside the fixture's temporary folder, so whatever the program
        // writes for the user stays there and can be checked.
        const QString root = app.dir.path() + QStringLiteral("/user/");
        const QString config = root + QStringLiteral("config/");
        const QString documents = root + QStringLiteral("home/Documents/");
        QVERIFY(QDir().mkpath(documents));
        // The earlier values are kept so the end of the test can put them back for the tests that
        // follow.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldHome = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("home")));

        QString bin = app.folder;
        if (installed) {
            // An install: the executable's folder holds nothing but executables.
            const QString prefix = app.dir.path() + QStringLiteral("/prefix/");
            bin = prefix + QStringLiteral("bin/");
            QVERIFY(QDir().mkpath(bin));
            QVERIFY(QDir().mkpath(prefix + QStringLiteral("share/quillmark")));
            // The layout and help files are copied so the program finds its data under
            // share/quillmark while bin/ stays empty.
            for (const QString &name : {QStringLiteral("QMKML.LLO"), QStringLiteral("QMK.HLP")})
                QVERIFY(QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/") + name,
                                    prefix + QStringLiteral("share/quillmark/") + name));
            // Set before app.start(), so the first run already treats its own folder as unwritable
            // and uses the user places.
            setProgramFolderForTesting(bin, FolderAccess::ReadOnly);
            QCOMPARE(helpFile(), prefix + QStringLiteral("share/quillmark/QMK.HLP"));
        }
        // The file that should hold preferences: under XDG_CONFIG_HOME when installed, or beside
        // the program otherwise.
        const QString ini =
            installed ? config + QStringLiteral("quillmark/QMKML.ini") : bin + QStringLiteral("QMKML.ini");
        const QString documentFolder = installed ? documents : bin;

        TMainForm &form = app.start();
        QCOMPARE(form.QuillmarkPanel->page().LayoutCount(), 62);  // the shipped layouts
        app.newPage();
        app.type(QStringLiteral("kept"));
        const QString saved = documentFolder + QStringLiteral("LF000000.QMK");
        app.script.saveNames = {saved};
        form.mnuSaveAsClick();
        QCOMPARE(app.script.saveRequests.size(), 1);
        QCOMPARE(app.script.saveRequests.first().initialFolder, documentFolder);
        QCOMPARE(app.script.saveRequests.first().fileName, saved);  // the proposed new name
        QVERIFY(QFileInfo::exists(saved));
        // One step of zoom out moves magnification away from 100, so a value read back later
        // cannot be the default.
        form.ZoomMinusButtonClick();
        const int zoom = form.QuillmarkPanel->Magnification();
        QVERIFY(zoom != 100);
        // Closing the window is what writes the recent-file list and zoom to the ini file read
        // below.
        QVERIFY(form.close());
        QVERIFY(app.script.boxes.isEmpty());  // nothing refused

        QCOMPARE(ProfileFile(ini).readString(QStringLiteral("MRU"), QStringLiteral("F0"), QString()), saved);
        QCOMPARE(ProfileFile(ini).readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), zoom);
        if (installed) {
            // An install must leave bin/ as empty as it was made; a writable program folder must
            // never create the user config folder.
            QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        } else {
            QVERIFY(!QFileInfo::exists(config));
        }

        // The next run finds both again.
        app.form.reset();
        TMainForm &again = app.start();
        QCOMPARE(again.CurrentFileName, saved);
        QCOMPARE(app.labelText(1), QStringLiteral("kept"));
        QCOMPARE(again.QuillmarkPanel->Magnification(), zoom);

        app.form.reset();
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("HOME", oldHome);
        // qgetenv gives an empty value for an unset variable, so an empty saved value leads to
        // removing the variable.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
    }
};

QTEST_MAIN(UserPlacesTest)
#include "tst_userplaces.moc"
