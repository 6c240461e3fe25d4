#pragma once
// The Select Layout dialog: the user picks a label-stock layout of the catalogue by name while
// the layout's description shows under the list. It only returns the name; the New and Change
// Layout commands act on it.

#include "stocks/StockSearch.h"

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQMKPagePanel;

class TSelectLayout : public QDialog {
    Q_OBJECT
public:
    // Modal results.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int kHelpContext = 1001;

    explicit TSelectLayout(QWidget *parent = nullptr);

    // The main window's page panel, set before the dialog is shown; not owned. The dialog reads
    // its catalogue and changes nothing.
    TQMKPagePanel *PagePanel = nullptr;
    // Opens a help topic; ShowHelpTopic unless a test puts its own here.
    std::function<void(int context)> showHelpTopic;

    // Appends every catalogue name to LayoutList, in catalogue order. Once the panel's stocks
    // are loaded the entries show their source, and the filter searches maker, product and size.
    void fillLayoutList();
    // The layout name of LayoutList's selected entry, as the catalogue spells it; nothing when
    // no entry is selected.
    std::optional<QByteArray> selectedName() const;

    QLabel *Label1;
    QListWidget *LayoutList;
    QLabel *Label2;
    QListWidget *ListBox1;  // the description, two columns filled top to bottom
    QPushButton *okbutton;
    QPushButton *CancelButton;
    QPushButton *Helpbutton;
    QLineEdit *LayoutFilter;        // narrows LayoutList as a person types (StockQuery)
    QLabel *StockOrigin;            // maker and source of the selected stock
    QPushButton *NewLayoutButton;   // "New Layout...": the person's own layout, from the selected one
    QPushButton *EditLayoutButton;  // "Edit Layout...": only for the person's own layouts

    // Index of the selected entry in the panel's catalogue, or -1.
    int selectedIndex() const;

    void reject() override;  // Esc and "Cancel": modal result Cancel (2)
    // Keeps the dialog's size in the preferences file on every close once restoreSize ran.
    void done(int result) override;
    // The size kept from the last opening ([Select Layout] Width, Height), at least the design
    // size; from then on, closing keeps the size.
    void restoreSize();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayoutListClick();  // rebuilds the description for the selected entry
    void HelpbuttonClick();
    void LayoutFilterChange();
    void NewLayoutButtonClick();
    void EditLayoutButtonClick();
    // Opens the layout editor on a layout; on "Save" the layout is saved to the user's file and
    // joins (index -1) or replaces the catalogue entry, and the list shows it selected.
    void editUserLayout(const TLabelLayoutRecord &start, int index);
    void selectIndex(int index);
    // Label1: "Available Layouts", or "11 of 5,742" while a search narrows the list.
    void showMatchCount(bool all);

    QWidget *buttonPanel = nullptr;
    bool m_keepSize = false;
    bool m_built = false;  // every control made: resizes may move them

    QList<StockSearchEntry> m_search;  // one per LayoutList entry
};

// The New and Change Layout commands' use of the dialog: create it over parent, centre it, fill
// the list from the panel's catalogue, select the first entry and show it modally. Returns the
// chosen name after "Ok", nothing after Cancel or Esc, or when the catalogue is empty.
std::optional<QByteArray> chooseLayout(QWidget *parent, TQMKPagePanel &panel);
