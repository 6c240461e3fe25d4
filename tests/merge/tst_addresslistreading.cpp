// Reading an address list for Fill from Address List: on a thread of its own, so the window goes
// on with its work meanwhile, and with a Cancel that stops it.
#include "merge/AddressListReading.h"

#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// A CSV list of some 40 MB: reading it takes a good part of a second.
QString bigList(const QTemporaryDir &dir) {
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("Name,Street,City\n");
    const QByteArray row = "Ada Lovelace,12 Analytical Row,London\n";
    for (int i = 0; i < 1000000; ++i)
        file.write(row);
    return path;
}

}  // namespace

class TestAddressListReading : public QObject {
    Q_OBJECT
private slots:
    void windowWorksWhileReading();
    void cancelStopsReading();
};

void TestAddressListReading::windowWorksWhileReading() {
    QTemporaryDir dir;
    const QString path = bigList(dir);
    QWidget window;
    int ticks = 0;
    QTimer tick;
    tick.setInterval(1);
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start();
    const AddressList list = readAddressListWithProgress(path, &window);
    QCOMPARE(list.rows.size(), 1000000);
    QCOMPARE(list.rows[999999], (QStringList{"Ada Lovelace", "12 Analytical Row", "London"}));
    // The main thread's events were handled while the list was read.
    QVERIFY2(ticks > 0, "the event loop stood still while reading");
}

void TestAddressListReading::cancelStopsReading() {
    QTemporaryDir dir;
    const QString path = bigList(dir);
    QWidget window;
    bool pressed = false;
    QTimer press;
    press.setInterval(1);
    connect(&press, &QTimer::timeout, [&window, &pressed] {
        if (auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("AddressListProgress"))) {
            progress->cancel();
            pressed = true;
        }
    });
    press.start();
    try {
        const AddressList list = readAddressListWithProgress(path, &window);
        QFAIL(qPrintable(QStringLiteral("read %1 rows").arg(list.rows.size())));
    } catch (const AddressListError &error) {
        QVERIFY(pressed);
        QVERIFY(error.cancelled());
    }
    QVERIFY(!window.findChild<QProgressDialog *>(QStringLiteral("AddressListProgress")));
}

QTEST_MAIN(TestAddressListReading)
#include "tst_addresslistreading.moc"
