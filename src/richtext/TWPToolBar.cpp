#include "richtext/TWPToolBar.h"

#include "platform/DrawnIcon.h"
#include "platform/StartupWork.h"
#include "richtext/TWPRichText.h"

#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QShortcut>

#include <functional>

namespace {

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const char *const kColorNames[TWPRichText::kColorTableSize] = {
    "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
    "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};

// The pictures drawn here stand in when the desktop has no icon theme. Lines are drawn dark over
// a light halo, so they show on a light and a dark toolbar alike.
QIcon picture(
    const std::function<void(QPainter &, const std::function<void(const QPainterPath &)> &)> &draw) {
    QPixmap pixmap(32, 32);  // drawn on a 16-unit grid, sharp at twice the size
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    const auto stroke = [&painter](const QPainterPath &path) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 190), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        painter.setPen(QPen(QColor(40, 40, 40), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    };
    draw(painter, stroke);
    painter.end();
    return DrawnIcon::fromPixmap(pixmap);
}

// Four lines of text, ragged on one side or both: the usual picture of an alignment.
QIcon alignmentIcon(Qt::Alignment alignment) {
    return picture([alignment](QPainter &, const auto &stroke) {
        const qreal lengths[] = {12, 7.5, 10.5, 6};
        QPainterPath lines;
        for (int i = 0; i < 4; ++i) {
            const qreal length = lengths[i];
            qreal left = 2;
            if (alignment & Qt::AlignRight)
                left = 14 - length;
            else if (alignment & Qt::AlignHCenter)
                left = (16 - length) / 2;
            lines.moveTo(left, 3 + 3.3 * i);
            lines.lineTo(left + length, 3 + 3.3 * i);
        }
        stroke(lines);
    });
}

// A sheet of paper, 7.5 by 9.5 units, its top-left corner at (x, y).
void sheet(qreal x, qreal y, QPainterPath &path) {
    path.addRoundedRect(QRectF(x, y, 7.5, 9.5), 1, 1);
}

QIcon copyIcon() {
    return picture([](QPainter &painter, const auto &stroke) {
        QPainterPath back, front;
        sheet(2, 2, back);
        sheet(6.5, 4.5, front);
        stroke(back);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawPath(front);
        stroke(front);
    });
}

QIcon cutIcon() {
    return picture([](QPainter &, const auto &stroke) {
        QPainterPath scissors;
        scissors.addEllipse(QRectF(2, 10, 4.5, 4.5));
        scissors.addEllipse(QRectF(9.5, 10, 4.5, 4.5));
        scissors.moveTo(5.5, 10.5);
        scissors.lineTo(11.5, 1.5);
        scissors.moveTo(10.5, 10.5);
        scissors.lineTo(4.5, 1.5);
        stroke(scissors);
    });
}

QIcon pasteIcon() {
    return picture([](QPainter &painter, const auto &stroke) {
        QPainterPath board, clip, sheetPath;
        board.addRoundedRect(QRectF(2, 2.5, 9.5, 12), 1, 1);
        clip.addRoundedRect(QRectF(4.5, 1, 4.5, 3), 1, 1);
        sheet(7, 6, sheetPath);
        stroke(board);
        stroke(clip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawPath(sheetPath);
        stroke(sheetPath);
    });
}

QIcon selectAllIcon() {
    return picture([](QPainter &painter, const auto &stroke) {
        QPainterPath lines;
        for (int i = 0; i < 3; ++i) {
            lines.moveTo(4.5, 5 + 3 * i);
            lines.lineTo(11.5, 5 + 3 * i);
        }
        stroke(lines);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 190), 2.6));
        painter.drawRect(QRectF(1.5, 1.5, 13, 13));
        painter.setPen(QPen(QColor(40, 40, 40), 1, Qt::DashLine));
        painter.drawRect(QRectF(1.5, 1.5, 13, 13));
    });
}

QIcon swatch(const QColor &color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

// A value that is not in a list is shown as a placeholder, which the style greys like a disabled
// control; here it is the value in use, so it is shown in the list's normal text colour.
void placeholderInNormalText(QComboBox *box) {
    QPalette palette = box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::PlaceholderText, palette.color(group, QPalette::ButtonText));
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText,
                     palette.color(QPalette::Disabled, QPalette::ButtonText));
    box->setPalette(palette);
}

// A combo box that never takes the keyboard focus, so choosing from it leaves the caret in
// the editor; its placeholder shows a value that is not in its list (a font that is not
// installed, a size of 7 points).
template <class Box = QComboBox>
Box *listBox(QWidget *parent, int minimumWidth) {
    auto *box = new Box(parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedHeight(22);  // room for the bar's frame within its 26 pixels
    box->setMinimumWidth(minimumWidth);
    box->setMaxVisibleItems(16);
    placeholderInNormalText(box);
    return box;
}

// Each installed family once. The font database tells families apart by foundry where two
// makers ship the same name ("C059 [urw]", "C059 [UKWN]"); a person chooses the face, and the
// font system picks the file.
QStringList faceFamilies() {
    QStringList names;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        QString name = family;
        const qsizetype foundry = name.indexOf(QStringLiteral(" ["));
        if (foundry > 0 && name.endsWith(QLatin1Char(']')))
            name.truncate(foundry);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

// Runs `work` once, after `widget` is first painted and start-up is over: for what the first
// window need not wait for, but the user should find done by the time they reach for it.
void afterFirstPaint(QWidget *widget, std::function<void()> work) {
    class Watcher : public QObject {
    public:
        Watcher(QWidget *watched, std::function<void()> work) : QObject(watched), m_work(std::move(work)) {
            watched->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                StartupWork::whenOver(watched, m_work);
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_work;
    };
    new Watcher(widget, std::move(work));
}

// Ctrl+B, I and U for the styles, L, E and R for the alignments, as in every word processor.
QKeySequence commandKey(TWPToolBar::Command command) {
    switch (command) {
        case TWPToolBar::Bold:
            return QKeySequence(Qt::CTRL | Qt::Key_B);
        case TWPToolBar::Italic:
            return QKeySequence(Qt::CTRL | Qt::Key_I);
        case TWPToolBar::Underline:
            return QKeySequence(Qt::CTRL | Qt::Key_U);
        case TWPToolBar::AlignLeft:
            return QKeySequence(Qt::CTRL | Qt::Key_L);
        case TWPToolBar::AlignCenter:
            return QKeySequence(Qt::CTRL | Qt::Key_E);
        case TWPToolBar::AlignRight:
            return QKeySequence(Qt::CTRL | Qt::Key_R);
        default:
            return {};
    }
}

// The face list is filled when first needed rather than on the way to the first window:
// listing every installed family and measuring each name takes longer than the rest of the
// toolbar. Needed means the list is opened, or the toolbar is on screen (it is filled once
// start-up is over, so that the face in use shows as an item of the list), or the list is
// asked for.
class FaceListBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> fill;  // fills the list, once

    void showPopup() override {
        fill();
        QComboBox::showPopup();
    }
};

// Buttons that show a picture from the desktop's icon theme where it has one, and their words
// otherwise. The first lookup reads the theme's whole index, some milliseconds that the first
// window need not wait for: the pictures are looked up once the toolbar is on screen and
// start-up is over.
// Buttons show our own pictures (or words) at first and the desktop's icon theme's where it has
// one. The first lookup reads the theme's whole index, some milliseconds that the first window
// need not wait for: the theme's pictures are looked up once the toolbar is on screen and
// start-up is over.
struct ThemeIcon {
    TWPToolBar::Command command;
    const char *name;  // freedesktop icon name
};
constexpr ThemeIcon kThemeIcons[] = {{TWPToolBar::Bold, "format-text-bold"},
                                     {TWPToolBar::Italic, "format-text-italic"},
                                     {TWPToolBar::Underline, "format-text-underline"},
                                     {TWPToolBar::AlignLeft, "format-justify-left"},
                                     {TWPToolBar::AlignRight, "format-justify-right"},
                                     {TWPToolBar::AlignCenter, "format-justify-center"},
                                     {TWPToolBar::Copy, "edit-copy"},
                                     {TWPToolBar::Cut, "edit-cut"},
                                     {TWPToolBar::Paste, "edit-paste"},
                                     {TWPToolBar::SelectAll, "edit-select-all"}};

void showValue(QComboBox *box, int index, const QString &text) {
    box->setPlaceholderText(index < 0 ? text : QString());
    box->setCurrentIndex(index);
}

}  // namespace

TWPToolBar::TWPToolBar(TWPRichText *editor, QWidget *parent) : QToolBar(parent) {
    // 26 pixels high whatever the style would like: the contents shrink to fit.
    setFixedHeight(26);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setContentsMargins(0, 0, 0, 0);
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
    setEnabled(false);

    auto *faces = listBox<FaceListBox>(this, 160);
    faces->fill = [this, faces, filled = false]() mutable {
        if (filled)
            return;
        filled = true;
        faces->addItems(faceFamilies());
        updateFromEditor();  // the face in use may now be an item of the list
    };
    // On Linux a screen reader takes a list's name from its value ("10", "Black"); the
    // description says which list it is.
    faces->setAccessibleName(QStringLiteral("Font"));
    faces->setAccessibleDescription(QStringLiteral("Font"));
    m_fontName = faces;
    afterFirstPaint(faces, [faces] { faces->fill(); });
    addWidget(m_fontName);
    connect(m_fontName, &QComboBox::textActivated, this, [this](const QString &family) {
        if (m_editor)
            m_editor->setFontFamily(family);
        giveKeyboardBack();
    });

    m_fontSize = listBox(this, 48);
    m_fontSize->setAccessibleName(QStringLiteral("Font Size"));
    m_fontSize->setAccessibleDescription(QStringLiteral("Font Size"));
    for (int size : kSizes)
        m_fontSize->addItem(QString::number(size), size);
    addWidget(m_fontSize);
    connect(m_fontSize, &QComboBox::activated, this, [this](int index) {
        if (m_editor && index >= 0)
            m_editor->setFontPointSize(m_fontSize->itemData(index).toInt());
        giveKeyboardBack();
    });

    m_fontColor = listBox(this, 90);
    m_fontColor->setAccessibleName(QStringLiteral("Font Colour"));
    m_fontColor->setAccessibleDescription(QStringLiteral("Font Colour"));
    for (int n = 0; n < TWPRichText::kColorTableSize; ++n) {
        const QColor color = TWPRichText::ColorTableEntry(n);
        m_fontColor->addItem(swatch(color), QString::fromLatin1(kColorNames[n]), color);
    }
    addWidget(m_fontColor);
    connect(m_fontColor, &QComboBox::activated, this, [this](int index) {
        if (m_editor && index >= 0)
            m_editor->setTextColor(m_fontColor->itemData(index).value<QColor>());
        giveKeyboardBack();
    });

    addSeparator();
    struct ButtonDef {
        Command command;
        const char *hint;
        QString text;
        QIcon icon;
        bool checkable;
    };
    const ButtonDef buttons[] = {
        // Without an icon theme the three styles show as their letters, in their own style.
        {Bold, "Bold Font", QStringLiteral("B"), {}, true},
        {Italic, "Italic Font", QStringLiteral("I"), {}, true},
        {Underline, "Underlined Font", QStringLiteral("U"), {}, true},
        {AlignLeft, "Left Justify Text", QStringLiteral("Left"), alignmentIcon(Qt::AlignLeft), true},
        {AlignRight, "Right Justify Text", QStringLiteral("Right"), alignmentIcon(Qt::AlignRight), true},
        {AlignCenter, "Center Text ", QStringLiteral("Center"), alignmentIcon(Qt::AlignHCenter), true},
        {Copy, "Copy Text", QStringLiteral("Copy"), copyIcon(), false},
        {Cut, "Cut Text", QStringLiteral("Cut"), cutIcon(), false},
        {Paste, "Paste Text", QStringLiteral("Paste"), pasteIcon(), false},
        {SelectAll, "Select All", QStringLiteral("All"), selectAllIcon(), false},
    };
    auto *alignments = new QActionGroup(this);
    alignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ButtonDef &button : buttons) {
        QAction *action = addAction(button.icon, button.text);
        action->setToolTip(QString::fromLatin1(button.hint));
        action->setStatusTip(QString::fromLatin1(button.hint));
        action->setCheckable(button.checkable);
        m_actions[button.command] = action;
        if (button.command == AlignLeft || button.command == AlignRight || button.command == AlignCenter)
            alignments->addAction(action);
        if (button.command == Underline || button.command == AlignCenter)
            addSeparator();
        const Command command = button.command;
        connect(action, &QAction::triggered, this, [this, command](bool checked) { run(command, checked); });
        if (const QKeySequence key = commandKey(command); !key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            // A key toggles from the caret's state, not from what the button showed last.
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, [this, command, action](bool checked) {
                if (!isEnabled())
                    return;
                run(command, action->isCheckable() ? checked : false);
            });
        }
        // The hint, not the button's letter or picture, is what a screen reader says.
        widgetForAction(action)->setAccessibleName(QString::fromLatin1(button.hint).trimmed());
    }
    // The lists open from the keyboard as a word processor's do; the open list takes the arrow
    // keys, Enter chooses and Esc closes it, and either way typing goes on in the label.
    const std::pair<QKeySequence, QComboBox *> listKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), m_fontName},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), m_fontSize}};
    for (const auto &[key, box] : listKeys) {
        auto *open = new QShortcut(key, this, nullptr, nullptr, Qt::WindowShortcut);
        connect(open, &QShortcut::activated, this, [this, list = box] {
            if (isEnabled())
                list->showPopup();
        });
        box->setToolTip(box->accessibleName() + QStringLiteral(" (") +
                        key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    QFont bold = font(), italic = font(), underline = font();
    bold.setBold(true);
    italic.setItalic(true);
    underline.setUnderline(true);
    m_actions[Bold]->setFont(bold);
    m_actions[Italic]->setFont(italic);
    m_actions[Underline]->setFont(underline);
    afterFirstPaint(this, [this] {
        for (const ThemeIcon &themed : kThemeIcons) {
            const QIcon icon = QIcon::fromTheme(QString::fromLatin1(themed.name));
            if (!icon.isNull())
                m_actions[themed.command]->setIcon(icon);
        }
    });

    setUpdateObject(editor);
}

void TWPToolBar::setUpdateObject(TWPRichText *editor) {
    disconnect(m_editorConnection);
    disconnect(m_destroyedConnection);
    m_editor = editor;
    if (m_editor) {
        m_editorConnection =
            connect(m_editor, &TWPRichText::currentFormatChanged, this, &TWPToolBar::updateFromEditor);
        m_destroyedConnection = connect(m_editor, &QObject::destroyed, this, [this] { m_editor = nullptr; });
    }
    updateFromEditor();
}

void TWPToolBar::run(Command command, bool checked) {
    if (!m_editor)
        return;
    switch (command) {
        case Bold:
            m_editor->setBold(checked);
            break;
        case Italic:
            m_editor->setItalic(checked);
            break;
        case Underline:
            m_editor->setUnderline(checked);
            break;
        case AlignLeft:
            m_editor->setAlignment(ParagraphAlignment::Left);
            break;
        case AlignRight:
            m_editor->setAlignment(ParagraphAlignment::Right);
            break;
        case AlignCenter:
            m_editor->setAlignment(ParagraphAlignment::Center);
            break;
        case Copy:
            m_editor->CopyToClipboard();
            break;
        case Cut:
            m_editor->CutToClipboard();
            break;
        case Paste:
            m_editor->PasteFromClipboard();
            break;
        case SelectAll:
            m_editor->SelectAll();
            break;
    }
    updateFromEditor();  // a toggle that changed nothing springs back to the caret's state
    giveKeyboardBack();
}

void TWPToolBar::giveKeyboardBack() {
    // Typing goes on where it was after every command: the toolbar never keeps the keyboard.
    if (m_editor)
        m_editor->restoreFocus();
}

QString TWPToolBar::faceInUse(const QString &family) {
    // A face that is not installed is drawn in the one the font system puts in its place (a
    // metric-compatible face for the usual Windows ones): both are named.
    if (family != m_lastFamily) {
        m_lastFamily = family;
        const QString drawnWith = QFontInfo(QFont(family)).family();
        m_lastFaceInUse = drawnWith.isEmpty() || drawnWith.compare(family, Qt::CaseInsensitive) == 0
                              ? family
                              : family + QStringLiteral(" (as ") + drawnWith + QLatin1Char(')');
    }
    return m_lastFaceInUse;
}

void TWPToolBar::changeEvent(QEvent *event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applyingPalette) {
        m_applyingPalette = true;
        for (QComboBox *box : {m_fontName, m_fontSize, m_fontColor}) {
            box->setPalette(QPalette());
            placeholderInNormalText(box);
        }
        m_applyingPalette = false;
    }
}

void TWPToolBar::updateFromEditor() {
    if (!m_editor)
        return;
    const CharFormat format = m_editor->currentCharFormat();
    const ParagraphAlignment alignment = m_editor->currentAlignment();
    const QSignalBlocker blockName(m_fontName), blockSize(m_fontSize), blockColor(m_fontColor);

    const int nameIndex = m_fontName->findText(format.family, Qt::MatchFixedString);
    showValue(m_fontName, nameIndex, nameIndex < 0 ? faceInUse(format.family) : QString());
    const int sizeIndex = format.halfPoints % 2 == 0 ? m_fontSize->findData(format.halfPoints / 2) : -1;
    showValue(m_fontSize, sizeIndex, QString::number(format.pointSize()));
    int colorIndex = -1;
    for (int n = 0; n < m_fontColor->count() && colorIndex < 0; ++n)
        if (m_fontColor->itemData(n).value<QColor>().rgb() == QColor(format.color).rgb())
            colorIndex = n;
    showValue(m_fontColor, colorIndex, QColor(format.color).name());

    m_actions[Bold]->setChecked(format.bold);
    m_actions[Italic]->setChecked(format.italic);
    m_actions[Underline]->setChecked(format.underline);
    m_actions[AlignLeft]->setChecked(alignment == ParagraphAlignment::Left);
    m_actions[AlignRight]->setChecked(alignment == ParagraphAlignment::Right);
    m_actions[AlignCenter]->setChecked(alignment == ParagraphAlignment::Center);
}

QComboBox *TWPToolBar::fontNameBox() const {
    static_cast<FaceListBox *>(m_fontName)->fill();
    return m_fontName;
}
