#pragma once
// "Fill from Address List": the list as a table (its columns, the first rows, the row count),
// the label text each row becomes, the starting label, and what to do: fill the page, or, when
// the list needs more than the rest of the page, print or export every sheet.
//
// The label text comes from the template label (the first label holding fields such as {Name},
// or the one named in "Template label"), whatever the starting label; otherwise from
// the columns ticked in the dialog's column list, in its order, each on a line of its own in the
// editor's default font. The dialog only chooses: the command that shows it does the work.

#include "merge/AddressList.h"
#include "merge/ExportColumns.h"
#include "merge/MergeTemplate.h"
#include "richtext/RichText.h"

#include <QDialog>
#include <optional>

class PageModel;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

class AddressListDialog : public QDialog {
    Q_OBJECT
public:
    enum class Action { None, Fill, PrintAll, ExportAll };
    // Rows shown in the table; the count says how many there are in all.
    static constexpr int kShownRows = 200;

    // page: the labels the template may come from and their count. defaultFormat: the editor's
    // default font, for the column template.
    AddressListDialog(const AddressList &list, const QString &fileName, const PageModel &page, int startLabel,
                      const CharFormat &defaultFormat, QWidget *parent = nullptr);
    ~AddressListDialog() override;

    Action action() const { return m_action; }
    int startLabel() const;
    int copies() const;
    // The template for the choices made; nothing when they make none (a field that names no
    // column, no column ticked). templateProblem says why.
    std::optional<MergeTemplate> mergeTemplate() const;
    QString templateProblem() const;
    // Rows the page takes from the starting label on.
    int rowsOnPage() const;

    // ---- controls (public so tests can drive them) ----
    QTableWidget *Table = nullptr;
    QLabel *Summary = nullptr;
    QLabel *Notes = nullptr;
    QLabel *TemplateText = nullptr;
    QListWidget *ColumnList = nullptr;
    // The address template proposed for a recognised address-book export, for the person to
    // accept or edit; shown instead of the column list when the label holds no fields.
    QPlainTextEdit *AddressTemplate = nullptr;
    QToolButton *UpButton = nullptr;
    QToolButton *DownButton = nullptr;
    QSpinBox *StartLabel = nullptr;
    QSpinBox *TemplateLabel = nullptr;  // 0: the first label that holds a field
    QSpinBox *Copies = nullptr;
    QLabel *Preview = nullptr;
    QLabel *Status = nullptr;
    QPushButton *FillButton = nullptr;
    QPushButton *PrintAllButton = nullptr;
    QPushButton *ExportAllButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    void refresh();
    void moveColumn(int step);
    void finish(Action action);
    QList<int> tickedColumns() const;
    int templateLabel() const;  // 0 for the columns
    bool usesAddressTemplate() const;

    const AddressList &m_list;
    const PageModel &m_page;
    CharFormat m_defaultFormat;
    AddressTemplateProposal m_proposal;
    Action m_action = Action::None;
    QWidget *m_columnBox = nullptr;
};
