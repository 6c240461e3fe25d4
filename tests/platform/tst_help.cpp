// The help file format, the help file the build makes from data/help, and the help viewer behind
// the four help commands.
#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"
#include "platform/Services.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

// The tests share one temporary folder for hand-made help files and the one viewer returned by
// HelpViewer::instance(). Tests that point the help at another file set it back to builtFile
// before they end, so the tests after them find the delivered help.
class TestHelp : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // QM_PROGRAM_DIR is a string literal macro joined to the file name at compile time, so the
    // path is fixed by the build, and the tests that load it need the build to have produced
    // QMK.HLP there.
    const QString builtFile = QStringLiteral(QM_PROGRAM_DIR "/QMK.HLP");

private slots:
    // Each row gives the raw text, whether parse should return true, the topic ids in file order,
    // and the html expected for the first topic.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("firstHtml");
        // CR LF counts as a line end: the first body comes back as "<p>a</p>\n" with LF only. A
        // topic line holds id|title|keywords, and the second topic's keyword field is empty.
        QTest::newRow("two topics, CR LF") << "QMKHELP 1\r\n@topic 1001|Select|layout; "
                                              "stock\r\n<p>a</p>\r\n@topic contents|C|\r\n<p>b</p>\r\n"
                                           << true << QStringList{"1001", "contents"} << "<p>a</p>\n";
        // Without the QMKHELP 1 signature parse returns false and keeps no topic, even though a
        // valid topic line follows.
        QTest::newRow("no signature") << "@topic 1|x|\nbody\n" << false << QStringList{} << QString();
        // "stray" comes before any @topic line and belongs to no topic. A topic line with only an
        // id and a title is accepted, and a body with no final line end gets one.
        QTest::newRow("text before the first topic is ignored")
            << "QMKHELP 1\nstray\n@topic 1|x\nbody" << true << QStringList{"1"} << "body\n";
        // An @topic line with nothing after the space gives a topic whose id is empty; it is not
        // refused.
        QTest::newRow("topic line without fields") << "QMKHELP 1\n@topic \nx\n"
                                                   << true << QStringList{""} << "x\n";
        // The length 29 keeps the NUL and the x after it: 10 bytes of signature line, 4 of junk
        // line, 13 of topic line and 2 of body. The body comes back as NUL, x and a line end, so
        // bodies are not cut at NUL.
        QTest::newRow("binary junk after the signature")
            << QString::fromLatin1("QMKHELP 1\n\x01\x02\xff\n@topic 7|t|k\n\0x", 29) << true
            << QStringList{"7"} << QString::fromLatin1("\0x\n", 3);
    }
    // The ids are gathered in order and the whole list is compared, which checks both the count
    // and the order of topics. The first html is compared only when some topic is expected.
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, ids);
        QFETCH(QString, firstHtml);
        HelpFile file;
        QCOMPARE(file.parse(text), valid);
        QStringList got;
        for (const HelpTopic &topic : file.topics())
            got.append(topic.id);
        QCOMPARE(got, ids);
        if (!ids.isEmpty())
            QCOMPARE(file.topics().first().html, firstHtml);
    }

    // Keywords are split on ';' with blanks trimmed and merged without regard to case. "Print"
    // from a and "print" from b make one entry, shown as "Print". The list is sorted without
    // regard to case: layout, Print, zoom.
    void keywordsAreSortedAndShared() {
        HelpFile file;
        QVERIFY(file.parse("QMKHELP 1\n@topic a|A|zoom; Print\n@topic b|B|print; layout\n"));
        QCOMPARE(file.keywords(), (QStringList{"layout", "Print", "zoom"}));
        // A keyword lookup ignores case and returns every topic that has the keyword, with topic
        // a, the first in the file, first.
        const QList<const HelpTopic *> both = file.topicsFor("PRINT");
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[0]->id, QStringLiteral("a"));
        // find matches ids without regard to case, so "B" finds topic b; an id that is not there
        // gives null.
        QVERIFY(file.find("B"));
        QVERIFY(!file.find("c"));
    }

    // The delivered help: every topic the program asks for, with text, and no broken link.
    void builtHelpFileIsComplete() {
        HelpFile file;
        QString error;
        // load reports its reason through the error string, which is printed when it fails.
        QVERIFY2(file.load(builtFile, &error), qPrintable(error));
        // 1001 to 1004 are the contexts the help commands ask for (see commandsOpenTheirTopics).
        // Each listed topic, contents and helponhelp included, needs a title, keywords and more
        // than 500 characters of html.
        for (const char *id : {"contents", "1001", "1002", "1003", "1004", "helponhelp"}) {
            const HelpTopic *topic = file.find(QString::fromLatin1(id));
            QVERIFY2(topic, id);
            QVERIFY2(!topic->title.isEmpty() && !topic->keywords.isEmpty(), id);
            QVERIFY2(topic->html.size() > 500, id);
        }
        // The capture stops at a quote or '#', so an anchor after the topic id is not part of the
        // id looked up.
        static const QRegularExpression link(QStringLiteral("href=\"topic:([^\"#]+)"));
        for (const HelpTopic &topic : file.topics()) {
            for (const QRegularExpressionMatch &m : link.globalMatch(topic.html))
                QVERIFY2(file.find(m.captured(1)), qPrintable(topic.id + " links to " + m.captured(1)));
        }
        const QString contents = file.find("contents")->html;
        // The contents page must name these keys.
        for (const char *needle : {"Tab", "Shift+Tab", "Page Down", "Page Up", "Ctrl+S", "Ctrl+A"})
            QVERIFY2(contents.contains(QString::fromLatin1(needle)), needle);
    }

    void commandsOpenTheirTopics_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("heading");
        QTest::newRow("1001") << 1001 << "Select Layout";
        QTest::newRow("1002") << 1002 << "Labels Print";
        QTest::newRow("1003") << 1003 << "Printer Fine-Tuning";
        QTest::newRow("1004") << 1004 << "Symbol Selector";
    }
    // ShowHelpTopic takes the numeric context, and the viewer shows the topic whose id is that
    // number written as text. The shown text must begin with the topic's heading.
    void commandsOpenTheirTopics() {
        QFETCH(int, context);
        QFETCH(QString, heading);
        setHelpFile(builtFile);
        ShowHelpTopic(context);
        HelpViewer *viewer = HelpViewer::instance();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->currentTopicId(), QString::number(context));
        QVERIFY(viewer->shownText().startsWith(heading));
    }

    // One viewer serves all four commands, and each call changes what it shows.
    void contentsSearchAndHelpOnHelp() {
        setHelpFile(builtFile);
        HelpViewer *viewer = HelpViewer::instance();
        ShowHelpContents();
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("contents"));
        QVERIFY(viewer->contentsList()->count() >= 5);

        // Text left in the search box is cleared when the search page is opened again.
        viewer->searchBox()->setText(QStringLiteral("some earlier words"));
        ShowHelpSearch();
        QVERIFY(viewer->searchPageShown());
        QCOMPARE(viewer->searchBox()->text(), QString());
        // In the delivered help, typing "nud" leaves only the keyword "nudge", and Return opens
        // its topic, 1003.
        QTest::keyClicks(viewer->searchBox(), QStringLiteral("nud"));
        QCOMPARE(viewer->keywordList()->count(), 1);
        QCOMPARE(viewer->keywordList()->item(0)->text(), QStringLiteral("nudge"));
        QTest::keyClick(viewer->searchBox(), Qt::Key_Return);
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("1003"));

        ShowHelpOnHelp();
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("helponhelp"));
        // A topic: link opens that topic. A bare anchor and a web address leave the current topic
        // as it is.
        viewer->openLink(QUrl(QStringLiteral("topic:1004")));
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("1004"));
        viewer->openLink(QUrl(QStringLiteral("#anything")));
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("1004"));
        viewer->openLink(QUrl(QStringLiteral("https://example.com/")));
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("1004"));
    }

    // A topic names local files as images: none is read (a FIFO or /dev/zero read forever, and
    // another file may be private), and the topic still shows.
    void topicsLoadNoLocalFiles() {
        // The picture is 4 x 4, so a copy that was loaded would show by its size.
        const QString image = m_dir.filePath(QStringLiteral("dot.png"));
        QImage dot(4, 4, QImage::Format_RGB32);
        dot.fill(Qt::red);
        QVERIFY(dot.save(image));
        const QString path = m_dir.filePath(QStringLiteral("HOSTILE.HLP"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "QMKHELP 1\n@topic 1001|Hostile|\n<p>before</p>"
                "<img src=\"" +
                image.toUtf8() + "\"><img src=\"file://" + image.toUtf8() +
                "\"><img src=\"/dev/zero\"><p>after</p>\n");
        }
        setHelpFile(path);
        ShowHelpTopic(1001);
        HelpViewer *viewer = HelpViewer::instance();
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("1001"));
        QVERIFY2(viewer->shownText().contains(QStringLiteral("after")), qPrintable(viewer->shownText()));
        auto *browser = viewer->findChild<QTextBrowser *>();
        QVERIFY(browser);
        // The document's resource for each URL is read as a pixmap or an image. It must not have
        // the file's 4 x 4 size; a missing or empty image passes.
        for (const QString &url : {image, QStringLiteral("file://") + image}) {
            const QVariant loaded = browser->document()->resource(QTextDocument::ImageResource, QUrl(url));
            const QImage shown = loaded.metaType() == QMetaType::fromType<QPixmap>()
                                     ? loaded.value<QPixmap>().toImage()
                                     : loaded.value<QImage>();
            QVERIFY2(shown.size() != dot.size(), qPrintable(url));  // not the file's picture
        }
        // The later tests expect the delivered file.
        setHelpFile(builtFile);
    }

    void missingOrForeignFileIsReportedByTheViewer_data() {
        // The bytes to write; a null array writes no file. The "MZ" row gives its length of 4 so
        // that the trailing NUL byte is kept.
        QTest::addColumn<QByteArray>("content");  // null: no file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "could not be found";
        QTest::newRow("not a help file") << QByteArray("MZ\x90\x00", 4) << "is not a help file";
    }
    void missingOrForeignFileIsReportedByTheViewer() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("QMK.HLP"));
        // The file is removed first, so the "missing" row has no file whatever an earlier row left
        // behind.
        QFile::remove(path);
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        setHelpFile(path);
        ShowHelpTopic(1001);
        HelpViewer *viewer = HelpViewer::instance();
        QVERIFY(viewer->isVisible());
        QVERIFY2(viewer->shownText().contains(message), qPrintable(viewer->shownText()));
        // The message names the full path the viewer looked at.
        QVERIFY(viewer->shownText().contains(path));
        // Once the file is there, the next call reads it.
        setHelpFile(builtFile);
        ShowHelpTopic(1001);
        QCOMPARE(viewer->currentTopicId(), QStringLiteral("1001"));
    }

    // A dialog's Help button: the help window opens without closing the dialog, and neither
    // blocks the other. Keys go through the window system, where a blocked window gets none.
    void helpFromAModalDialogBlocksNeither() {
        setHelpFile(builtFile);
        QDialog dialog;
        auto *field = new QLineEdit(&dialog);
        bool checked = false;
        // The checks run inside the dialog's loop; the dialog closes whatever they find.
        const auto check = [&] {
            // Focus goes to the field so that the typed keys land in it.
            field->setFocus();
            ShowHelpTopic(1003);
            HelpViewer *viewer = HelpViewer::instance();
            QVERIFY(QTest::qWaitForWindowExposed(viewer));
            QCOMPARE(viewer->currentTopicId(), QStringLiteral("1003"));
            QVERIFY(dialog.isVisible());
            // The dialog is still the active modal widget, and the viewer itself is not modal, so
            // neither window waits for the other.
            QCOMPARE(QApplication::activeModalWidget(), &dialog);
            QCOMPARE(viewer->windowModality(), Qt::NonModal);
            // The dialog still takes typing while the help is up.
            for (char c : {'a', 'b', 'c'})
                QTest::keyClick(dialog.windowHandle(), c);
            QCOMPARE(field->text(), QStringLiteral("abc"));
            // The help window takes keys too: Esc closes it, and only it.
            viewer->searchBox()->setFocus();
            QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!viewer->isVisible());
            QVERIFY(dialog.isVisible());
            checked = true;
            ShowHelpTopic(1003);  // open again: it outlives the dialog
        };
        // The timer fires only once the dialog's exec loop is running, so the checks see a dialog
        // that is shown and modal.
        QTimer::singleShot(0, &dialog, [&] {
            check();
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(checked);
        HelpViewer *viewer = HelpViewer::instance();
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        // The viewer has no parent, so it is a top-level window and its life does not hang on the
        // dialog's.
        QCOMPARE(viewer->parentWidget(), nullptr);
        viewer->close();
    }

    // Help asked for from a dialog never covers it: beside it where there is room, else below or
    // above, else narrower, else the dialog makes room. The offscreen screen is 800 x 600.
    void helpNeverCoversItsDialog_data() {
        QTest::addColumn<QRect>("dialogRect");
        // There is room to the right: the dialog ends at x 30 on an 800-pixel-wide screen.
        QTest::newRow("small dialog at the left: help beside it") << QRect(10, 40, 20, 200);
        // The dialog is 700 wide and ends at y 50, so there is no width beside it but room below.
        QTest::newRow("wide short dialog at the top: help below") << QRect(10, 10, 700, 40);
        // The dialog spans x 240 to 340, which leaves 240 pixels on the left and 460 on the right.
        QTest::newRow("dialog in the middle: help narrower beside it") << QRect(240, 100, 100, 400);
        // The dialog leaves 160 pixels on each side, 126 above and 91 below (600 - 509). No side
        // gives the 300-pixel width checked at the end, so the dialog has to move.
        QTest::newRow("Printer Fine-Tuning's size, centred: the dialog makes room")
            << QRect(160, 126, 480, 383);
    }
    void helpNeverCoversItsDialog() {
        QFETCH(QRect, dialogRect);
        setHelpFile(builtFile);
        HelpViewer::instance()->close();
        QDialog dialog;
        dialog.setGeometry(dialogRect);
        QRect dialogFrame, helpFrame;
        // The frames are read inside the dialog's loop, after ShowHelpTopic has placed the
        // windows. A frame geometry includes any window decoration.
        QTimer::singleShot(0, &dialog, [&] {
            ShowHelpTopic(1003);
            HelpViewer *viewer = HelpViewer::instance();
            dialogFrame = dialog.frameGeometry();
            helpFrame = viewer->frameGeometry();
            viewer->close();
            dialog.reject();
        });
        dialog.exec();
        // The available geometry leaves out areas the system keeps for itself, so both windows
        // must fit within what is usable.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(!helpFrame.intersects(dialogFrame),
                 qPrintable(QStringLiteral("help %1,%2 %3x%4 over the dialog %5,%6 %7x%8")
                                .arg(helpFrame.x())
                                .arg(helpFrame.y())
                                .arg(helpFrame.width())
                                .arg(helpFrame.height())
                                .arg(dialogFrame.x())
                                .arg(dialogFrame.y())
                                .arg(dialogFrame.width())
                                .arg(dialogFrame.height())));
        QVERIFY(screen.contains(helpFrame));
        QVERIFY(screen.contains(dialogFrame));
        // Even a narrowed help window is at least 300 pixels wide.
        QVERIFY(helpFrame.width() >= 300);
    }

    void helpFileDefaultsToTheProgramFolder() {
        // With no file set, helpFile() falls back to QMK.HLP in the program folder. The folder
        // override is cleared afterwards so the later tests use the real folder.
        setHelpFile(QString());
        setProgramFolderForTesting(m_dir.path());
        QCOMPARE(helpFile(), m_dir.path() + QStringLiteral("/QMK.HLP"));
        setProgramFolderForTesting(QString());
    }
};

// QTEST_MAIN creates a QApplication here, because the tests build widgets.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
