// F1 over every window opens that window's help topic, and every such topic is in the delivered
// help file with the capabilities the program has beyond its first version.
#include "app/HelpKey.h"
#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"
#include "platform/Identity.h"
#include "platform/Services.h"
#include "print/Printft.h"
#include "sheet/LayoutEditor.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Every test reads the help file from the program folder, so a help file missing there makes each
// load fail.
class TestHelpKey : public QObject {
    Q_OBJECT
    const QString builtFile = QStringLiteral(QM_PROGRAM_DIR "/QMK.HLP");

private slots:
    // The identity and help file are set, and the F1 handler installed, once for the whole test
    // case, before any window below is made.
    void initTestCase() {
        SetApplicationIdentity();
        setHelpFile(builtFile);
        HelpKey::install();
    }

    // The dialogs map to topics 1001 to 1008; the main window and the About box both map to the
    // contents topic.
    void everyWindowHasATopicInTheHelp_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("topic");
        QTest::newRow("Select Layout") << "TSelectLayout"
                                       << "1001";
        QTest::newRow("Labels Print") << "TLabelPrintPrep"
                                      << "1002";
        QTest::newRow("Printer Fine-Tuning") << "TPrintFineTune"
                                             << "1003";
        QTest::newRow("Symbol Selector") << "TGetSymbol"
                                         << "1004";
        QTest::newRow("layout editor") << "TEditLayout"
                                       << "1005";
        QTest::newRow("Calibrate from Sheet") << "TAlignmentReadings"
                                              << "1006";
        QTest::newRow("Fill from Address List") << "AddressListDialog"
                                                << "1007";
        QTest::newRow("Print Preview") << "TPrintPreview"
                                       << "1008";
        QTest::newRow("main window") << "TMainForm"
                                     << "contents";
        QTest::newRow("About box") << "TSplashform"
                                   << "contents";
    }
    // Each row is checked twice. The class name must map to the expected topic, and that topic
    // must exist in the built help file, so a mapping to a topic the file lacks fails here.
    void everyWindowHasATopicInTheHelp() {
        QFETCH(QString, windowClass);
        QFETCH(QString, topic);
        QCOMPARE(HelpKey::topicFor(windowClass), topic);
        HelpFile file;
        QVERIFY(file.load(builtFile, nullptr));
        QVERIFY2(file.find(topic), qPrintable(topic));
    }

    // The topics of what the program does beyond its first version, reachable from the index
    // (the contents topic links every one of them) and found by the search's keywords.
    void capabilitiesHaveTopics_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("search and sources") << "stocks"
                                            << "search";
        QTest::newRow("own layouts, layout editor") << "1005"
                                                    << "layout editor";
        QTest::newRow("alignment sheet, calibration") << "1006"
                                                      << "Calibrate from Sheet";
        QTest::newRow("per-printer adjustments") << "printers"
                                                 << "per printer";
        QTest::newRow("address-list merge") << "1007"
                                            << "vCard";
        QTest::newRow("Export as PDF") << "1008"
                                       << "Export as PDF";
        QTest::newRow("keyboard shortcuts") << "keyboard"
                                            << "keyboard shortcuts";
    }
    // Each capability topic must exist and hold more than 600 characters of HTML, so a near-empty
    // topic fails. The contents topic must link to it with an href of the form topic:id. The
    // keyword search must also return it.
    void capabilitiesHaveTopics() {
        QFETCH(QString, topic);
        QFETCH(QString, keyword);
        HelpFile file;
        QVERIFY(file.load(builtFile, nullptr));
        const HelpTopic *found = file.find(topic);
        QVERIFY(found);
        QVERIFY(found->html.size() > 600);
        QVERIFY(file.find(QStringLiteral("contents"))
                    ->html.contains(QStringLiteral("href=\"topic:%1\"").arg(topic)));
        bool listed = false;
        // The loop does not stop at a match; listed only records whether any returned topic has
        // this id.
        for (const HelpTopic *t : file.topicsFor(keyword))
            listed = listed || t->id == topic;
        QVERIFY2(listed, qPrintable(keyword));
    }

    // F1 pressed in a field of a modal dialog opens its topic; the dialog stays open.
    void f1InADialogOpensItsTopic() {
        // exec() blocks until the dialog closes, so F1 is sent from a timer while the dialog is
        // modal. The viewer is read at that moment and closed before the dialog is rejected.
        TPrintFineTune dialog(nullptr, QString());
        QString shown;
        bool stillOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
            shown = HelpViewer::instance()->currentTopicId();
            stillOpen = dialog.isVisible();
            HelpViewer::instance()->close();
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(shown, QStringLiteral("1003"));
        QVERIFY(stillOpen);

        // Here the key goes to the name field, so the topic must be found from a child widget
        // rather than from the dialog itself.
        TEditLayout editor;
        QTimer::singleShot(0, &editor, [&] {
            QTest::keyClick(editor.NameEdit, Qt::Key_F1);
            shown = HelpViewer::instance()->currentTopicId();
            HelpViewer::instance()->close();
            editor.reject();
        });
        editor.exec();
        QCOMPARE(shown, QStringLiteral("1005"));
    }
};

QTEST_MAIN(TestHelpKey)
#include "tst_helpkey.moc"
