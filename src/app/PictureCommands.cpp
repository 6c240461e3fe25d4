// TMainForm: Insert Picture... and Insert Code... (the editor's context menu).
//
// A picture is read from its file whole before anything changes; a file that is no picture,
// a picture beyond the document's picture bytes, or a code whose data its type cannot hold is
// refused with its reason and leaves the label as it was. An inserted object is an edit like a
// typed character: one that would push the text out of the label is taken back with a beep.
#include "app/Main.h"

#include "platform/ProgramFolder.h"
#include "platform/Services.h"
#include "richtext/Barcode.h"
#include "richtext/LabelObjectFactory.h"
#include "richtext/RtfStorage.h"
#include "sheet/QMKpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

const QString kPictureCaption = QStringLiteral("Insert Picture");
const QString kCodeCaption = QStringLiteral("Insert Code");

// Type, data and text under the bars, the data checked and the code drawn as it is typed.
class InsertCodeDialog : public QDialog {
public:
    explicit InsertCodeDialog(QWidget *parent) : QDialog(parent) {
        setWindowTitle(kCodeCaption);
        m_type = new QComboBox(this);
        m_type->setObjectName(QStringLiteral("CodeType"));
        for (const QString &type : codeTypes())
            m_type->addItem(codeTypeName(type), type);
        m_data = new QLineEdit(this);
        m_data->setObjectName(QStringLiteral("CodeData"));
        m_text = new QCheckBox(QStringLiteral("Text under the bars"), this);
        m_text->setObjectName(QStringLiteral("CodeText"));
        m_message = new QLabel(this);
        m_message->setObjectName(QStringLiteral("CodeMessage"));
        m_message->setWordWrap(true);
        m_preview = new QLabel(this);
        m_preview->setMinimumSize(240, 120);
        m_preview->setAlignment(Qt::AlignCenter);
        m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto *form = new QFormLayout(this);
        form->addRow(QStringLiteral("&Type:"), m_type);
        form->addRow(QStringLiteral("&Data:"), m_data);
        form->addRow(QString(), m_text);
        form->addRow(m_message);
        form->addRow(m_preview);
        form->addRow(m_buttons);
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(m_type, &QComboBox::currentIndexChanged, this, [this] { check(); });
        connect(m_data, &QLineEdit::textChanged, this, [this] { check(); });
        connect(m_text, &QCheckBox::toggled, this, [this] { check(); });
        check();
    }

    // The code as made on OK.
    std::optional<CodeField> code() const { return m_code; }

private:
    void check() {
        QString error;
        m_code = m_data->text().isEmpty()
                     ? std::nullopt
                     : makeCode(m_type->currentData().toString(), m_data->text(), &error);
        if (m_code)
            m_code->humanReadable = m_text->isChecked();
        m_message->setText(m_data->text().isEmpty() ? QStringLiteral("Type the data the code holds.")
                                                    : error);
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_code.has_value());
        QPixmap preview(m_preview->minimumSize());
        preview.fill(Qt::white);
        if (m_code) {
            const QSizeF twips = codeSizeTwips(*m_code);
            const qreal k = std::min(preview.width() / twips.width(), preview.height() / twips.height());
            QPainter painter(&preview);
            paintCode(painter, *m_code, QRectF(QPointF(0, 0), twips * k), false);
        }
        m_preview->setPixmap(preview);
    }

    QComboBox *m_type;
    QLineEdit *m_data;
    QCheckBox *m_text;
    QLabel *m_message;
    QLabel *m_preview;
    QDialogButtonBox *m_buttons;
    std::optional<CodeField> m_code;
};

}  // namespace

void TMainForm::createPictureCommands(QMenu *menu) {
    mnuInsertPicture =
        menu->addAction(QStringLiteral("Insert Picture..."), this, &TMainForm::mnuInsertPictureClick);
    mnuInsertCode = menu->addAction(QStringLiteral("Insert Code..."), this, &TMainForm::mnuInsertCodeClick);
}

void TMainForm::mnuInsertPictureClick() {
    if (!EditorOpen || !CurrentLabelStorage)
        return;
    FileDialogRequest request;
    request.title = kPictureCaption;
    request.filter = QStringLiteral("Pictures|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.svg;*.webp|All Files|*");
    request.initialFolder = programPlaces().documentFolder;
    const QString path = userInteraction().openFileName(request);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInformation(QStringLiteral("Cannot open file %1").arg(path));
        return;
    }
    // Never more than a document may hold, whatever the file's size.
    const QByteArray bytes = file.read(kMaxDocumentPictureBytes + 1);
    QString error;
    std::optional<PictureData> picture;
    if (bytes.size() > kMaxDocumentPictureBytes)
        error = QStringLiteral("The picture is larger than the 6 MiB of pictures a document holds.");
    else
        picture = pictureFromFile(bytes, 0, &error);
    if (!picture) {
        ShowInformation(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error));
        return;
    }
    insertLabelObject(LabelObject{*picture});
}

void TMainForm::mnuInsertCodeClick() {
    if (!EditorOpen || !CurrentLabelStorage)
        return;
    InsertCodeDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || !dialog.code())
        return;
    insertLabelObject(LabelObject{*dialog.code()});
}

void TMainForm::insertLabelObject(LabelObject object) {
    // Every label's pictures count: the same logo in 30 labels is stored 30 times.
    qint64 stored = 0;
    for (int n = 1; n <= QuillmarkPanel->LabelsPerPage(); ++n)
        stored += pictureBytes(QuillmarkPanel->LabelRichText(n)->RtfText());
    fitObject(object, WPRichText1->pageWidthThou() * 1.44, WPRichText1->pageHeightThou() * 1.44);
    RichText inserted;
    inserted.paragraphs.first().markFormat = WPRichText1->currentCharFormat();
    inserted.paragraphs.first().runs.append(TextRun{WPRichText1->currentCharFormat(), std::move(object)});
    if (stored + pictureBytes(inserted) > kMaxDocumentPictureBytes) {
        ShowInformation(
            QStringLiteral("The document's pictures would come to more than 6 MiB, which is all "
                           "a document holds (a picture in every label is stored in each)."));
        return;
    }
    WPRichText1->InsertRichText(inserted);
    WPRichText1->setFocus(Qt::OtherFocusReason);
    UpdateControlStates();
}
