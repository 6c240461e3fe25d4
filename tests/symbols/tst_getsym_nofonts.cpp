// A machine without symbol fonts: fontconfig is pointed at the DejaVu text fonts alone before
// Qt starts, so the picker's real font scan finds nothing. Every use says so and shows nothing.

#include "ScriptedInteraction.h"
#include "platform/Identity.h"
#include "platform/Services.h"
#include "platform/SymbolFonts.h"
#include "symbols/getsym.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestNoSymbolFonts : public QObject {
    Q_OBJECT
private slots:
    void everyUseSaysSo();
};

// The font list is checked first, so the rest cannot pass on a machine that has symbol fonts. Each
// exec must return Cancel; `shown` stays false only if the picker was not visible when the queued
// check ran, and processEvents lets that check run after both exec calls at the latest.
void TestNoSymbolFonts::everyUseSaysSo() {
    QVERIFY(symbolFontFamilies().isEmpty());
    SetApplicationIdentity();
    ScriptedInteraction interaction;
    setUserInteraction(&interaction);
    TGetSymbol picker;
    QCOMPARE(picker.SymbolSets->count(), 0);
    bool shown = false;
    QTimer::singleShot(0, &picker, [&] { shown = picker.isVisible(); });
    QCOMPARE(picker.exec(), TGetSymbol::mrCancel);
    QCOMPARE(picker.exec(), TGetSymbol::mrCancel);
    QCoreApplication::processEvents();
    // Cleared before the checks, because a failing QVERIFY or QCOMPARE returns at once and would
    // leave the global pointing at this local object.
    setUserInteraction(nullptr);
    QVERIFY(!shown);
    QCOMPARE(interaction.boxes.size(), 2);
    for (const AskedBox &box : interaction.boxes)
        QCOMPARE(box.text, QStringLiteral("No Symbol fonts installed"));
}

// The config names only the DejaVu directory and a cache folder inside the temporary directory,
// which lives until main returns, so both outlast the whole test run.
int main(int argc, char **argv) {
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("fonts.conf")));
    // Without its config file the test cannot control the fonts, so it ends with a failure status
    // instead of running.
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                "  <cachedir>%1</cachedir>\n</fontconfig>\n")
                     .arg(dir.filePath(QStringLiteral("cache")))
                     .toUtf8());
    config.close();
    // Set before QApplication is constructed, because fontconfig reads this variable when Qt loads
    // its fonts.
    qputenv("FONTCONFIG_FILE", config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestNoSymbolFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_getsym_nofonts.moc"
