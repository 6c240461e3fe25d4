// The font dialog's controls feeding its font and colour.
#include "platform/FontDialog.h"
#include "platform/Identity.h"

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
