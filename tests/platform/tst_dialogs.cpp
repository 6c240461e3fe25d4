// The font dialog's controls feeding its font and colour.
#include "platform/FontDialog.h"
#include "platform/Identity.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationIdentity(); }

    // A window manager reads the window's allowed functions from these flags: a dialog has a
    // close button and no minimize or maximize button. With none of the three allowed, an X11
    // window manager is told nothing and offers them all.
    void dialogsHaveDialogButtonsOnly_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("font dialog") << QStringLiteral("font");
        QTest::newRow("message box") << QStringLiteral("message");
    }
    void dialogsHaveDialogButtonsOnly() {
        QFETCH(QString, dialog);
        Qt::WindowFlags flags;
        if (dialog == QStringLiteral("font")) {
            flags = TFontDialog().windowFlags();
        } else {
            QTimer::singleShot(0, [&flags] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(box);
                flags = box->windowFlags();
                box->close();
            });
            ShowMessageBox(QStringLiteral("Hello"), QStringLiteral("Test"), MB_OK);
        }
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void fontDialogControlsMakeTheFont() {
        TFontDialog dialog;
        dialog.sizeBox()->setCurrentText(QStringLiteral("14"));
        dialog.boldBox()->setChecked(true);
        dialog.underlineBox()->setChecked(true);
        dialog.strikeoutBox()->setChecked(true);
        dialog.colourBox()->setCurrentIndex(dialog.colourBox()->findText(QStringLiteral("Red")));
        const QFont font = dialog.currentFont();
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(font.bold() && !font.italic() && font.underline() && font.strikeOut());
        QCOMPARE(dialog.color(), QColor(255, 0, 0));
        QVERIFY(dialog.sample()->font().strikeOut());
        QCOMPARE(dialog.sample()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        dialog.faceBox()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
        QCOMPARE(dialog.currentFont().family(), dialog.faceBox()->currentFont().family());
    }

    // A face the machine lacks (the font system prints it with a substitute) is shown and kept
    // under the name chosen, until the person picks another face.
    void fontDialogKeepsTheChosenFace() {
        TFontDialog dialog;
        QFont chosen(QStringLiteral("Nonesuch Sans"));
        chosen.setPointSize(12);
        dialog.setCurrentFont(chosen);
        QCOMPARE(dialog.faceBox()->currentText(), QStringLiteral("Nonesuch Sans"));
        QCOMPARE(dialog.currentFont().family(), QStringLiteral("Nonesuch Sans"));
        QCOMPARE(dialog.sample()->font().family(), QStringLiteral("Nonesuch Sans"));
        dialog.faceBox()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
        QCOMPARE(dialog.currentFont().family(), dialog.faceBox()->currentFont().family());
        QVERIFY(dialog.faceBox()->currentText() != QStringLiteral("Nonesuch Sans"));
    }

    void fontDialogRefusesNonsenseSizes() {
        TFontDialog dialog;
        dialog.sizeBox()->setCurrentText(QStringLiteral("abc"));
        QCOMPARE(dialog.currentFont().pointSize(), 10);
        QFont huge(QStringLiteral("Arial"));
        huge.setPixelSize(5000);  // no point size at all
        dialog.setCurrentFont(huge);
        QVERIFY(dialog.currentFont().pointSize() >= 1 && dialog.currentFont().pointSize() <= 1638);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
