#pragma once
// The page without widgets: the layout catalogue, the current layout, one storage object per
// label, and the print settings. The page panel owns one and forwards its operations here; the
// command-line tool and most tests use it directly.

#include "platform/PrintOffsets.h"
#include "richtext/RtfStorage.h"
#include "sheet/LayoutRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class QIODevice;

// One flag per label, index = label number - 1; only the first LabelsPerPage are read. The
// print selection dialog hands back all of them and printing reads them.
// One print flag per label number; the print selection dialog's tables hold 501.
constexpr int kMaxPrintFlags = 501;
using LabelCheckedFlags = std::array<bool, kMaxPrintFlags>;

// Everything a page command can change: the layout and each slot's text (nothing for a slot
// without a storage object). Undo takes one before and after such a command.
struct PageSnapshot {
    TLabelLayoutRecord layout;
    int labelsPerPage = 0;
    QList<std::optional<RichText>> labelTexts;  // slot n at n - 1
};

class PageModel {
public:
    static constexpr int kMaxLabels = 200;
    static constexpr int kMaxPrintFlags = ::kMaxPrintFlags;
    // A document holds at most 200 labels of text a label can show (see label_limits): a real
    // one is a few kilobytes, and even a label at every limit writes well under 1 MiB of RTF.
    // Larger label data, or a larger document file, is refused as unreadable before it is read.
    static constexpr qint64 kMaxLabelDataBytes = 1024 * 1024;
    static constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

    PageModel();
    ~PageModel();

    // ---- catalogue ----
    const QList<TLabelLayoutRecord> &LayoutCatalogue() const { return m_catalogue; }
    int LayoutCount() const { return int(m_catalogue.size()); }
    void AddLayout(const TLabelLayoutRecord &record);
    // The person's own layouts are added among and changed in the catalogue while the program
    // runs (index 0-based, 0..LayoutCount for insert, 0..LayoutCount-1 for replace).
    void insertLayout(int index, const TLabelLayoutRecord &record);
    void replaceLayout(int index, const TLabelLayoutRecord &record);
    QStringList ListLayoutNames() const;  // catalogue order, decoded names
    // First entry of that name (the description lookup), or nullptr.
    const TLabelLayoutRecord *firstLayoutNamed(const QByteArray &name) const;
    // Last entry of that name (what ApplyLayout takes), or nullptr.
    const TLabelLayoutRecord *lastLayoutNamed(const QByteArray &name) const;

    // ---- the page ----
    const TLabelLayoutRecord &CurrentLayout() const { return m_current; }
    QByteArray LayoutDescription() const { return m_current.Description; }
    int LabelsPerPage() const { return m_labelsPerPage; }

    // Storage of label n (1-based), or nullptr outside 1..LabelsPerPage or for an empty slot.
    TWPRtfStorage *LabelStorage(int n) const;
    // Any slot 1..200, also beyond LabelsPerPage (kept by a shrinking layout change).
    TWPRtfStorage *slot(int n) const;

    // Makes the named catalogue layout current; keep=false discards every label, keep=true
    // keeps label k's content while k is within the new count.
    void ApplyLayout(const QByteArray &name, bool keep);
    void ClearLabelsFrom(int n);  // empties slots n..200 that hold a storage object
    void ClearAllLabels();        // empties labels 1..LabelsPerPage

    PageSnapshot snapshot() const;
    // The page exactly as snapshotted. Storage objects that stay keep their identity, and a
    // slot whose text is unchanged keeps its revision, so painted labels stay cached.
    void restore(const PageSnapshot &state);

    // Document file. Both throw FilerError with the stream's message.
    // SaveToFile never leaves a damaged document: it writes a temporary file and renames it over
    // the target once complete, or, where the folder takes no new files, rewrites the document
    // in place and puts the previous bytes back if that fails (writeWholeFile). A link is saved
    // through to its target; an existing file keeps its owner and permissions.
    // LoadFromFile reads the whole document before it changes anything: after a failure the page
    // is exactly as before (a layout whose label count is not 1..200 is refused with "Invalid
    // property value"). Bytes after the last label list are ignored.
    void SaveToFile(const QString &path) const;
    void LoadFromFile(const QString &path);
    // The same on an open device (a buffer in tests and fuzzing).
    void saveTo(QIODevice &out) const;
    void loadFrom(QIODevice &in);

    // ---- printing ----
    // The offsets a print job uses (the page's TopMarginNudgeThousandthInches and the three
    // others): copied from the settings before every job, read only by printing.
    PrintOffsets JobOffsets;
    LabelCheckedFlags PrintSelection{};  // flag for label n at n - 1

private:
    QList<TLabelLayoutRecord> m_catalogue;
    TLabelLayoutRecord m_current;
    int m_labelsPerPage = 0;
    std::array<std::unique_ptr<TWPRtfStorage>, kMaxLabels + 1> m_slots;  // [0] unused
};
