/*
 * Builds the "Fill from Address List" dialog and keeps its controls in step with one another. The
 * constructor lays out the table of the first rows, the notes, the label-text area (a proposed
 * address template or a ticked, reorderable column list beside a preview), the number spin boxes
 * and the buttons, then connects the controls that change the labels to refresh. refresh decides
 * which of the template editor and column list show, rewrites the description and status, enables
 * the buttons only while mergeTemplate yields a template, and redraws the preview of the current
 * row. mergeTemplate and templateProblem test the same three cases in the same order: a template
 * label, the edited address template, then the ticked columns.
 */
#include "merge/AddressListDialog.h"

#include "merge/MergeSheets.h"
#include "platform/Services.h"
#include "richtext/LabelTextLayout.h"
#include "sheet/PageModel.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preview shows a label's writable area at this many pixels per inch.
constexpr qreal kPreviewPixelsPerInch = 120.0;

// The count followed by the word that fits it: plural(1, "address", "addresses") gives "1
// address", while 0 or 2 take the plural.
QString plural(qsizetype n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

// m_list and m_page are held as references, not copies, so the list and page must outlive the
// dialog; refresh and mergeTemplate read them long after construction.
AddressListDialog::AddressListDialog(const AddressList &list, const QString &fileName, const PageModel &page,
                                     int startLabel, const CharFormat &defaultFormat, QWidget *parent)
    : QDialog(parent, DialogWindowFlags()), m_list(list), m_page(page), m_defaultFormat(defaultFormat) {
    setWindowTitle(QStringLiteral("Fill from Address List"));
    setObjectName(QStringLiteral("AddressListDialog"));
    auto *column = new QVBoxLayout(this);

    Summary = new QLabel(this);
    Summary->setWordWrap(true);
    Summary->setText(QStringLiteral("%1: %2 in %3.")
                         .arg(QFileInfo(fileName).fileName(),
                              plural(list.rows.size(), "address", "addresses"),
                              plural(list.columns.size(), "column", "columns")));
    column->addWidget(Summary);

    Table = new QTableWidget(this);
    Table->setAccessibleName(QStringLiteral("Addresses"));
    // Only the first kShownRows rows go into the table: a list of 5000 rows fills 200 table rows,
    // while the summary above still counts all 5000.
    const int shown = int(std::min<qsizetype>(list.rows.size(), kShownRows));
    Table->setColumnCount(int(list.columns.size()));
    Table->setRowCount(shown);
    Table->setHorizontalHeaderLabels(list.columns);
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < list.columns.size(); ++c) {
            // One line per cell: a multi-line street shows its lines joined.
            auto *item = new QTableWidgetItem(QString(list.rows[r][c]).replace(u'\n', QStringLiteral(" / ")));
            // Without Qt::ItemIsEditable the cells cannot be edited in place; the table only shows
            // the list.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            Table->setItem(r, c, item);
        }
    // The selected row is the one the preview shows, through the currentCellChanged connection to
    // refresh.
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table->resizeColumnsToContents();
    Table->setMinimumHeight(160);
    column->addWidget(Table, 1);

    Notes = new QLabel(this);
    Notes->setWordWrap(true);
    Notes->setTextFormat(Qt::PlainText);
    Notes->setText(list.notes.join(u'\n'));
    Notes->setVisible(!list.notes.isEmpty());
    column->addWidget(Notes);

    // The label text: the template's description, or the column choice, beside the preview.
    auto *labelBox = new QGroupBox(QStringLiteral("Label text"), this);
    auto *labelRow = new QHBoxLayout(labelBox);
    auto *left = new QVBoxLayout();
    TemplateText = new QLabel(labelBox);
    TemplateText->setWordWrap(true);
    TemplateText->setTextFormat(Qt::PlainText);
    left->addWidget(TemplateText);
    m_columnBox = new QWidget(labelBox);
    auto *columnRow = new QHBoxLayout(m_columnBox);
    columnRow->setContentsMargins(0, 0, 0, 0);
    // The proposal is made once from the list; its text seeds the editor, and isValid decides
    // throughout whether the editor is offered at all.
    m_proposal = proposeAddressTemplate(list);
    AddressTemplate = new QPlainTextEdit(m_proposal.text, labelBox);
    AddressTemplate->setAccessibleName(QStringLiteral("Address template"));
    AddressTemplate->setVisible(m_proposal.isValid());
    left->addWidget(AddressTemplate, 1);
    ColumnList = new QListWidget(m_columnBox);
    ColumnList->setAccessibleName(QStringLiteral("Columns on the label"));
    const QList<bool> used = list.rows.columnsUsed();
    for (int c = 0; c < list.columns.size(); ++c) {
        auto *item = new QListWidgetItem(list.columns[c], ColumnList);
        // The column's index in the list is stored on the item because moveColumn reorders the
        // items; tickedColumns reads this stored index, not the item's position.
        item->setData(Qt::UserRole, c);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A column that is empty in every row would only ever be left out.
        item->setCheckState(used.value(c) && isAddressColumn(list.columns[c]) ? Qt::Checked : Qt::Unchecked);
    }
    if (tickedColumns().isEmpty())  // no column looks like an address part: every used one
        for (int c = 0; c < ColumnList->count(); ++c)
            if (used.value(c))
                ColumnList->item(c)->setCheckState(Qt::Checked);
    // A current row from the start gives the Up and Down buttons a column to move without the
    // person first clicking one.
    ColumnList->setCurrentRow(0);
    columnRow->addWidget(ColumnList, 1);
    auto *moveButtons = new QVBoxLayout();
    UpButton = new QToolButton(m_columnBox);
    UpButton->setArrowType(Qt::UpArrow);
    UpButton->setToolTip(QStringLiteral("Move the column up"));
    UpButton->setAccessibleName(QStringLiteral("Move the column up"));
    DownButton = new QToolButton(m_columnBox);
    DownButton->setArrowType(Qt::DownArrow);
    DownButton->setToolTip(QStringLiteral("Move the column down"));
    DownButton->setAccessibleName(QStringLiteral("Move the column down"));
    moveButtons->addWidget(UpButton);
    moveButtons->addWidget(DownButton);
    moveButtons->addStretch(1);
    columnRow->addLayout(moveButtons);
    left->addWidget(m_columnBox, 1);
    labelRow->addLayout(left, 1);
    Preview = new QLabel(labelBox);
    Preview->setAccessibleName(QStringLiteral("Label preview"));
    Preview->setAlignment(Qt::AlignCenter);
    labelRow->addWidget(Preview);
    column->addWidget(labelBox);

    auto *numbers = new QHBoxLayout();
    auto *startCaption = new QLabel(QStringLiteral("&Starting label:"), this);
    StartLabel = new QSpinBox(this);
    // max(1, ...) keeps the range valid on a page with no labels.
    StartLabel->setRange(1, std::max(1, page.LabelsPerPage()));
    // A starting label outside the page is pulled into range: 40 on a 30-label page becomes 30,
    // and 0 becomes 1.
    StartLabel->setValue(std::clamp(startLabel, 1, std::max(1, page.LabelsPerPage())));
    startCaption->setBuddy(StartLabel);
    auto *templateCaption = new QLabel(QStringLiteral("&Template label:"), this);
    TemplateLabel = new QSpinBox(this);
    // The minimum, 0, shows as "First with fields"; templateLabel turns it into an actual label
    // number through templateLabelOf.
    TemplateLabel->setRange(0, std::max(1, page.LabelsPerPage()));
    TemplateLabel->setSpecialValueText(QStringLiteral("First with fields"));
    templateCaption->setBuddy(TemplateLabel);
    auto *copiesCaption = new QLabel(QStringLiteral("C&opies of all sheets:"), this);
    Copies = new QSpinBox(this);
    Copies->setRange(1, 999);
    copiesCaption->setBuddy(Copies);
    numbers->addWidget(startCaption);
    numbers->addWidget(StartLabel);
    numbers->addSpacing(20);
    numbers->addWidget(templateCaption);
    numbers->addWidget(TemplateLabel);
    numbers->addSpacing(20);
    numbers->addWidget(copiesCaption);
    numbers->addWidget(Copies);
    numbers->addStretch(1);
    column->addLayout(numbers);

    Status = new QLabel(this);
    Status->setWordWrap(true);
    Status->setTextFormat(Qt::PlainText);
    column->addWidget(Status);

    auto *buttons = new QDialogButtonBox(this);
    FillButton = buttons->addButton(QStringLiteral("&Fill"), QDialogButtonBox::AcceptRole);
    PrintAllButton = buttons->addButton(QStringLiteral("&Print All Sheets..."), QDialogButtonBox::ActionRole);
    ExportAllButton =
        buttons->addButton(QStringLiteral("&Export All Sheets as PDF..."), QDialogButtonBox::ActionRole);
    // Cancel rejects without going through finish, so action() stays Action::None.
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    FillButton->setDefault(true);
    column->addWidget(buttons);

    connect(FillButton, &QPushButton::clicked, this, [this] { finish(Action::Fill); });
    connect(PrintAllButton, &QPushButton::clicked, this, [this] { finish(Action::PrintAll); });
    connect(ExportAllButton, &QPushButton::clicked, this, [this] { finish(Action::ExportAll); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(UpButton, &QToolButton::clicked, this, [this] { moveColumn(-1); });
    connect(DownButton, &QToolButton::clicked, this, [this] { moveColumn(1); });
    // These connections are made only after the column list is filled, so setting the initial
    // check states does not run refresh on a half-built dialog.
    connect(ColumnList, &QListWidget::itemChanged, this, [this] { refresh(); });
    connect(AddressTemplate, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    connect(StartLabel, &QSpinBox::valueChanged, this, [this] { refresh(); });
    connect(TemplateLabel, &QSpinBox::valueChanged, this, [this] { refresh(); });
    connect(Table, &QTableWidget::currentCellChanged, this, [this] { refresh(); });
    resize(760, 620);
    // Called once here because the connections fire only on later changes; it reads every control,
    // so it must come after all are created.
    refresh();
}

AddressListDialog::~AddressListDialog() = default;

int AddressListDialog::startLabel() const {
    return StartLabel->value();
}

int AddressListDialog::copies() const {
    return Copies->value();
}

int AddressListDialog::rowsOnPage() const {
    // Labels from the starting one to the end of the page, capped by the row count: with 30 labels
    // and start 25 this is 6, or 4 if the list has 4 rows.
    return int(std::min<qsizetype>(m_page.LabelsPerPage() - startLabel() + 1, m_list.rows.size()));
}

int AddressListDialog::templateLabel() const {
    // A result of 0 means no label supplies the text, so the address template or the ticked
    // columns do.
    return templateLabelOf(m_page, TemplateLabel->value());
}

// The proposed address template, as shown or as the person edited it, while the label holds
// no fields of its own; emptied, the ticked columns are used instead.
bool AddressListDialog::usesAddressTemplate() const {
    // A template label wins over the proposal, and text of only white space counts as emptied,
    // handing over to the ticked columns.
    return m_proposal.isValid() && templateLabel() == 0 &&
           !AddressTemplate->toPlainText().trimmed().isEmpty();
}

// Indexes in the list's current order: with Name (0) and City (3) ticked and City moved above
// Name, the result is [3, 0].
QList<int> AddressListDialog::tickedColumns() const {
    QList<int> columns;
    for (int i = 0; i < ColumnList->count(); ++i)
        if (ColumnList->item(i)->checkState() == Qt::Checked)
            columns.append(ColumnList->item(i)->data(Qt::UserRole).toInt());
    return columns;
}

std::optional<MergeTemplate> AddressListDialog::mergeTemplate() const {
    // The precedence is the template label's own text, then the edited address template, then the
    // ticked columns.
    if (const int n = templateLabel(); n > 0) {
        try {
            return MergeTemplate(m_page.LabelStorage(n)->RtfText(), m_list.columns);
        } catch (const MergeError &) {
            // A MergeError, such as a field naming no column, yields no template; templateProblem
            // reports its message.
            return std::nullopt;
        }
    }
    if (usesAddressTemplate()) {
        try {
            return MergeTemplate(RichText::fromPlainText(AddressTemplate->toPlainText(), m_defaultFormat),
                                 m_list.columns);
        } catch (const MergeError &) {
            return std::nullopt;
        }
    }
    const QList<int> columns = tickedColumns();
    if (columns.isEmpty())
        return std::nullopt;
    // Reached only with at least one column ticked, each column on a line of its own in the
    // default format.
    return MergeTemplate::fromColumns(columns, m_defaultFormat);
}

// Repeats mergeTemplate's choice of case, building the same template only to catch its error
// message; an empty string means the choices make a template.
QString AddressListDialog::templateProblem() const {
    if (const int n = templateLabel(); n > 0) {
        try {
            MergeTemplate(m_page.LabelStorage(n)->RtfText(), m_list.columns);
        } catch (const MergeError &error) {
            return error.message();
        }
        return {};
    }
    if (usesAddressTemplate()) {
        try {
            MergeTemplate(RichText::fromPlainText(AddressTemplate->toPlainText(), m_defaultFormat),
                          m_list.columns);
        } catch (const MergeError &error) {
            return error.message();
        }
        return {};
    }
    return tickedColumns().isEmpty() ? QStringLiteral("Tick at least one column to put on the labels.")
                                     : QString();
}

void AddressListDialog::moveColumn(int step) {
    const int from = ColumnList->currentRow();
    const int to = from + step;
    // Nothing happens without a current row or when the column is already at the top or bottom.
    if (from < 0 || to < 0 || to >= ColumnList->count())
        return;
    // Taking and reinserting the item keeps its stored index and check state; reselecting it lets
    // repeated clicks keep moving the same column.
    QListWidgetItem *item = ColumnList->takeItem(from);
    ColumnList->insertItem(to, item);
    ColumnList->setCurrentRow(to);
    // The order of the ticked columns is the order of the label's lines, so the status and preview
    // are redone.
    refresh();
}

void AddressListDialog::finish(Action action) {
    // Checked here as well as through the disabled buttons, so the dialog is never accepted
    // without a template the caller can use.
    if (!mergeTemplate())
        return;
    m_action = action;
    accept();
}

void AddressListDialog::refresh() {
    const int start = startLabel();
    const int model = templateLabel();
    const bool fields = model > 0;
    const bool proposed = usesAddressTemplate();
    // The column list shows only when neither a template label nor a non-empty proposed template
    // supplies the text.
    m_columnBox->setVisible(!fields && !proposed);
    // The editor stays visible even when emptied, so the person can refill it while the column
    // list shows below it.
    AddressTemplate->setVisible(!fields && m_proposal.isValid());
    // With label 3 holding {Name} and {City}, this reads "label 3's text, its fields {Name},
    // {City} filled from the row".
    if (fields)
        TemplateText->setText(
            QStringLiteral("Each label is made from label %1's text, its fields %2 filled from the row.")
                .arg(model)
                .arg(QStringLiteral("{") +
                     templateFields(m_page.LabelStorage(model)->RtfText()).join(QStringLiteral("}, {")) +
                     QStringLiteral("}")));
    else if (m_proposal.isValid())
        TemplateText->setText(QStringLiteral("The list is a %1 export: each label gets this address. Change "
                                             "it as you like; emptied, the ticked columns are used.")
                                  .arg(m_proposal.source));
    else
        TemplateText->setText(
            QStringLiteral("No label holds fields such as {Name}: each label gets the ticked "
                           "columns of its row, each on a line of its own."));

    const std::optional<MergeTemplate> merge = mergeTemplate();
    const QString problem = templateProblem();
    const int rows = int(m_list.rows.size());
    const int onPage = rowsOnPage();
    // With 40 rows and 6 labels left on the page, only 6 fit, so the whole-list buttons appear;
    // otherwise Fill alone covers the list.
    const bool moreSheets = rows > onPage;
    PrintAllButton->setVisible(moreSheets);
    ExportAllButton->setVisible(moreSheets);
    // All three buttons depend on the same condition, a template that can be made; Cancel is
    // always available.
    for (QPushButton *button : {FillButton, PrintAllButton, ExportAllButton})
        button->setEnabled(merge.has_value());

    QString status;
    // A template problem replaces the count in the status, since no labels can be made until it is
    // solved.
    if (!problem.isEmpty()) {
        status = problem;
    } else if (!moreSheets) {
        // Four addresses from label 5 read "The 4 addresses fill labels 5 to 8."
        status = QStringLiteral("The %1 fill labels %2 to %3.")
                     .arg(plural(rows, "address", "addresses"))
                     .arg(start)
                     .arg(start + rows - 1);
    } else {
        // The first sheet starts at the chosen label and the rest at label 1, which
        // mergedSheetCount is given through start.
        const int sheets = mergedSheetCount(rows, m_page.LabelsPerPage(), start);
        status = QStringLiteral(
                     "The list has more rows than the page has labels from label %1: Fill puts the first "
                     "%2 on the page. Print All Sheets and Export All Sheets as PDF make all %3 sheets "
                     "of the %4, the first from label %1, the others from label 1.")
                     .arg(start)
                     .arg(onPage)
                     .arg(sheets)
                     .arg(plural(rows, "address", "addresses"));
    }
    Status->setText(status);

    // The preview: the current row's label at a size a person can read.
    const int row = std::max(0, Table->currentRow());
    QPixmap picture;
    const TLabelLayoutRecord &layout = m_page.CurrentLayout();
    if (merge && row < rows && layout.writableWidthThou() > 0 && layout.writableHeightThou() > 0) {
        const RichText text = merge->fill(m_list.rows[row]);
        // Writable sizes are in thousandths of an inch: 2625 thou at 120 pixels per inch is 315,
        // plus 1, giving 316 pixels.
        const QSize size(qRound(layout.writableWidthThou() * kPreviewPixelsPerInch / 1000.0) + 1,
                         qRound(layout.writableHeightThou() * kPreviewPixelsPerInch / 1000.0) + 1);
        // A writable area above about 16.7 inches either way gets no preview rather than a very
        // large image.
        if (size.width() <= 2000 && size.height() <= 2000) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            LabelTextLayout(text, layout.writableWidthThou())
                .paint(painter, image.rect(), kPreviewPixelsPerInch);
            painter.setPen(Qt::gray);
            painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
            painter.end();
            picture = QPixmap::fromImage(image);
        }
    }
    // An empty pixmap clears the preview whenever no picture could be made.
    Preview->setPixmap(picture);
    // Rows are counted from 1 for the person, so table row 0 is "row 1".
    Preview->setToolTip(QStringLiteral("The label made from row %1").arg(row + 1));
}
