#pragma once
// The Symbol Selector: the user picks one character of an installed symbol font, sees it in a
// grid of the codes 32..255 with the keystroke that types it, sizes the grid's type, and on
// "Ok" the character, in that font and at the grid's size, goes to the clipboard (rich text
// and plain text) and to the main window, which inserts it into the label being edited.
//
// The picker is created once and kept: every later showing offers the font, character and
// size the user left.

#include "richtext/RichText.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;
class QPushButton;
class TPSpeedButton;
class TRptSpeedButton;
class TWPRichText;

class TGetSymbol : public QDialog {
    Q_OBJECT
public:
    // Modal results.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int kHelpContext = 1004;
    // Display sizes of the grid, points.
    static constexpr int kMinimumSizePt = 6;
    static constexpr int kMaximumSizePt = 72;
    static constexpr int kDefaultSizePt = 20;
    static constexpr int kInitialSizePt = 12;
    static constexpr int kInitialColumns = 8;
    // The grid holds these character codes; entry i is code i + kFirstCode.
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 255;

    // Builds the font list from the installed symbol fonts (symbolFontFamilies).
    explicit TGetSymbol(QWidget *parent = nullptr);
    // A picker over the given fonts, for tests and for any caller that already knows them.
    TGetSymbol(const QStringList &symbolFonts, QWidget *parent);
    ~TGetSymbol() override;

    // With no symbol font installed: the plain message "No Symbol fonts installed" at every
    // use, and mrCancel without the picker being shown. Otherwise the picker, modally.
    int exec() override;
    bool hasSymbolFonts() const;
    // Shows that font, as if chosen from the list; false when it is not an installed symbol
    // font. The main window reopens the picker on the font last used this way.
    bool selectFont(const QString &family);

    // The symbol "Ok" last copied: one character in its symbol font at the display size.
    // The main window inserts this rather than whatever the clipboard holds by then.
    const RichText &copiedSymbol() const { return m_copiedSymbol; }

    int displaySizePt() const;  // points
    int columns() const;
    int selectedCode() const;  // 32..255
    QString symbolFontName() const;
    // Whether the chosen font has a picture for this code; a cell without one stays empty.
    bool hasGlyph(int code) const;

    // "Keystroke: Spacebar", "Keystroke: A", "Keystroke: U+F0A9".
    static QString keystrokeText(int code);
    // Grid columns for a display size, from the first size change on.
    static int columnsForSize(int sizePt);

    // Opens a help topic; ShowHelpTopic unless a test puts its own here.
    std::function<void(int context)> showHelpTopic;

    // ---- controls (public so tests can drive them) ----
    QLabel *Label1;
    QComboBox *SymbolSets;
    TRptSpeedButton *RptSpeedButton1;  // smaller
    TRptSpeedButton *RptSpeedButton2;  // larger
    TPSpeedButton *PSpeedButton1;      // default size
    QLabel *Keystroke;
    TWPRichText *WPRichText1;  // hidden: holds the composed symbol
    QListWidget *SymbolList;
    QToolButton *CopyCharButton;  // "Ok"
    QToolButton *OKButton;        // "Cancel"
    QPushButton *Helpbutton;

    // ---- event handlers ----
    void FormActivate();
    void SymbolSetsChange();
    void SymbolListClick();
    void SymbolListDblClick();
    void RptSpeedButton1Click();
    void RptSpeedButton2Click();
    void PSpeedButton1Click();
    void CopyCharButtonClick();
    void OKButtonClick();
    void HelpbuttonClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;  // closing the window: modal result Cancel

private:
    void createControls();
    void buildFontList(const QStringList &symbolFonts);
    void setDisplaySizePt(int sizePt);
    void setColumns();
    void applyColumns(int columns);  // and lays the grid out for the list's font
    void composeSymbol();
    void fillGrid();

    QList<bool> m_glyphs;  // per entry: the chosen font draws it
    int m_columns = kInitialColumns;
    bool m_shownBefore = false;
    RichText m_copiedSymbol;
};
