// The Printer Fine Tuning command of the real main window: the menu opens the dialog, Ok stores
// the offsets and writes the preferences file at once, Cancel leaves both, and a refused write is
// reported while the new offsets stay in effect; Calibrate from Sheet divides by the page's
// columns and rows. Without a printer the dialog adjusts the [Printer] offsets (tst_cupsprint
// covers a named printer).
#include "AppFixture.h"

#include "platform/PrintOffsets.h"
#include "platform/RptSpeedButton.h"
#include "platform/SpinButton.h"
#include "print/CurrentPrinter.h"
#include "print/Printft.h"

#include <QPrinter>

#include <QLabel>

namespace {

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next fine-tuning dialog by clicking through steps: D Default, O Ok, C Cancel,
// t and l a down arrow on the top and left margin boxes, v an up arrow on vertical spacing.
void fineTuneNext(const QString &steps) {
    QTimer::singleShot(0, [steps] {
        auto *dialog = qobject_cast<TPrintFineTune *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the fine-tuning dialog is up");
        for (QChar step : steps) {
            switch (step.toLatin1()) {
                case 'D':
                    QTest::mouseClick(dialog->DefaultButton, Qt::LeftButton);
                    break;
                case 'O':
                    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
                    break;
                case 'C':
                    QTest::mouseClick(dialog->Cancelbutton, Qt::LeftButton);
                    break;
                case 't':
                    QTest::mouseClick(dialog->TopMarginSpinner->downButton(), Qt::LeftButton);
                    break;
                case 'l':
                    QTest::mouseClick(dialog->LeftMarginSpinner->downButton(), Qt::LeftButton);
                    break;
                case 'v':
                    QTest::mouseClick(dialog->VerticalSpacingSpinner->upButton(), Qt::LeftButton);
                    break;
            }
        }
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

QList<int> offsetsInForce() {
    const PrintOffsets &o = GlobalPrintOffsets;
    return {o.TopMarginNudge, o.LeftMarginNudge, o.VerticalSpacing, o.HorizontalSpacing};
}

const QByteArray kHandEdited =
    "[Printer]\r\nTopMarginNudge=25\r\nLeftMarginNudge=-40\r\nVerticalSpacing=600\r\n"
    "HorizontalSpacing=-3\r\n";

}  // namespace

class FineTuningTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_app.reset(); }
    void menuItemOpensTheDialog();
    void okWritesThePreferencesAtOnce_data();
    void okWritesThePreferencesAtOnce();
    void cancelLeavesOffsetsAndFile();
    void refusedWriteIsReportedAndOffsetsStay();
    void calibratesWithThePagesGrid();

private:
    std::unique_ptr<AppFixture> m_app;
    QString iniPath() const { return m_app->folder + QStringLiteral("QMKML.ini"); }
};

void FineTuningTest::init() {
    m_app = std::make_unique<AppFixture>();
    // No printer in use, whatever the machine has: the dialog then adjusts [Printer].
    CurrentPrinter().setPrinterName(QString());
    QFile ini(m_app->folder + QStringLiteral("QMKML.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(kHandEdited);
    ini.close();
    m_app->start();
    QCOMPARE(GlobalPrintOffsets.TopMarginNudge, 25);
    QCOMPARE(GlobalPrintOffsets.VerticalSpacing, 600);
}

void FineTuningTest::menuItemOpensTheDialog() {
    TMainForm &form = *m_app->form;
    QCOMPARE(form.mnuPrinterFindtuning->text(), QStringLiteral("Printer &Fine Tuning"));
    QVERIFY(form.mnuPrinterFindtuning->isEnabled());
    QString caption;
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintFineTune *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        shown = {dialog->lTopMarginNudge->text(), dialog->LLeftMarginNudge->text(),
                 dialog->LVerticalSpacing->text(), dialog->LHorizontalSpacing->text()};
        dialog->reject();
    });
    form.mnuPrinterFindtuning->trigger();
    QCOMPARE(caption, QStringLiteral("Printer Fine-Tuning"));
    // It opens on the offsets in force, a hand-edited 600 included.
    QCOMPARE(shown, (QStringList{"Increase by 25/1000\"", "Decrease by 40/1000\"", "Increase by 600/1000\"",
                                 "Decrease by 3/1000\""}));
}

void FineTuningTest::okWritesThePreferencesAtOnce_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("offsets");  // top, left, vertical, horizontal
    QTest::newRow("Default then Ok writes zeros") << "DO" << QList<int>{0, 0, 0, 0};
    QTest::newRow("arrows then Ok") << "tlvvO" << QList<int>{26, -39, 598, -3};
}

void FineTuningTest::okWritesThePreferencesAtOnce() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, offsets);
    fineTuneNext(steps);
    m_app->form->mnuPrinterFindtuningClick();
    QCOMPARE(offsetsInForce(), offsets);
    const QByteArray ini = fileBytes(iniPath());
    const QByteArray expected = "[Printer]\r\nTopMarginNudge=" + QByteArray::number(offsets[0]) +
                                "\r\nLeftMarginNudge=" + QByteArray::number(offsets[1]) +
                                "\r\nVerticalSpacing=" + QByteArray::number(offsets[2]) +
                                "\r\nHorizontalSpacing=" + QByteArray::number(offsets[3]) + "\r\n";
    QVERIFY2(ini.contains(expected), ini.constData());
    // The rest of the preferences were written with them.
    QVERIFY(ini.contains("[Zooming]\r\nMain=100\r\n"));
    QVERIFY(ini.contains("[Hints]\r\nOn=1\r\n"));
    QVERIFY(m_app->script.boxes.isEmpty());
}

void FineTuningTest::cancelLeavesOffsetsAndFile() {
    const QByteArray before = fileBytes(iniPath());
    fineTuneNext(QStringLiteral("DC"));
    m_app->form->mnuPrinterFindtuningClick();
    QCOMPARE(offsetsInForce(), (QList<int>{25, -40, 600, -3}));
    QCOMPARE(fileBytes(iniPath()), before);
}

void FineTuningTest::refusedWriteIsReportedAndOffsetsStay() {
    setProgramFolderForTesting(m_app->folder + QStringLiteral("gone/"));
    fineTuneNext(QStringLiteral("DO"));
    m_app->form->mnuPrinterFindtuningClick();
    QCOMPARE(m_app->script.boxes.size(), 1);
    QCOMPARE(m_app->script.boxes[0].text,
             QStringLiteral("Unable to write to ") + m_app->folder + QStringLiteral("gone/QMKML.ini"));
    QCOMPARE(offsetsInForce(), (QList<int>{0, 0, 0, 0}));
    setProgramFolderForTesting(m_app->folder);
}

void FineTuningTest::calibratesWithThePagesGrid() {
    m_app->newPage();  // the 30-up address sheet: 3 across, 10 down
    QString line;
    bool offered = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintFineTune *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        line = dialog->PrinterLine->text();
        offered = dialog->CalibrateButton->isEnabled();
        dialog->askReadings = [](QWidget *) { return std::optional(AlignmentReadings{4, -3, 10, 6}); };
        QTest::mouseClick(dialog->DefaultButton, Qt::LeftButton);
        QTest::mouseClick(dialog->CalibrateButton, Qt::LeftButton);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    m_app->form->mnuPrinterFindtuningClick();
    QCOMPARE(line, QStringLiteral("Adjusting: every printer without adjustments of its own"));
    QVERIFY(offered);
    // Margins from the first label's readings, spacings from the growth over 2 columns and 9 rows.
    QCOMPARE(offsetsInForce(), (QList<int>{-30, 40, 10, 30}));
    QVERIFY(
        fileBytes(iniPath()).contains("[Printer]\r\nTopMarginNudge=-30\r\nLeftMarginNudge=40\r\n"
                                      "VerticalSpacing=10\r\nHorizontalSpacing=30\r\n"));
}

QTEST_MAIN(FineTuningTest)
#include "tst_finetuning.moc"
