// The About box as laid out, its drawn picture, and its Ok button.
#include "app/AboutBox.h"
#include "platform/Identity.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationIdentity(); }

    void aboutBoxLayout() {
        TSplashform box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Quillmark"));
        QCOMPARE(box.size(), QSize(434, 236));
        QCOMPARE(box.font().family(), QStringLiteral("Arial"));
        QCOMPARE(box.font().pointSize(), 8);
        QCOMPARE(box.ProductName->text(), QStringLiteral("Quillmark"));
        QCOMPARE(box.ProductName->pos(), QPoint(199, 12));
        QCOMPARE(box.Version->text(), QStringLiteral("Version 2.8"));
        QCOMPARE(box.Version->pos(), QPoint(199, 31));
        // The build's own word size (64 on the machines this is built on), not a fixed 32.
        QCOMPARE(box.PlatformLine->text(), QStringLiteral("%1-bit version").arg(int(sizeof(void *) * 8)));
        QCOMPARE(box.PlatformLine->pos(), QPoint(199, 51));
        QCOMPARE(box.Picture->geometry(), QRect(12, 16, 160, 50));
        QCOMPARE(box.OkButton->text(), QStringLiteral("Ok"));
        QCOMPARE(box.OkButton->geometry(), QRect(329, 189, 76, 35));
        // A dialog's title bar: a close button, no minimize or maximize button. Without the
        // close hint an X11 window manager is told nothing of the allowed functions and offers
        // them all.
        QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void aboutPictureIsDrawn() {
        const QImage picture = TSplashform::labelSheetPicture().toImage();
        QCOMPARE(picture.size(), QSize(160, 50));
        int painted = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0;
        }
        QVERIFY(painted > 160 * 50 / 3);
    }

    void okClosesTheAboutBox() {
        TSplashform box;
        QTimer::singleShot(0, &box, [&box] { QTest::mouseClick(box.OkButton, Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
