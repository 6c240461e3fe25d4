/*
 * Implements the page model's catalogue edits and name lookups, its label slots, layout switching
 * and undo snapshots. Slots are indexed by label number 1..200, with index 0 unused; a slot may
 * hold no storage object. ApplyLayout makes sure slots up to the new count have storage, and slots
 * past that count may keep their objects. snapshot and restore cover all 200 slots, so labels
 * hidden by a shrinking layout come back on undo.
 */
#include "sheet/PageModel.h"

#include <algorithm>

PageModel::PageModel() = default;
PageModel::~PageModel() = default;

void PageModel::AddLayout(const TLabelLayoutRecord &record) {
    m_catalogue.append(record);
}

// The index is clamped, so -3 inserts at the front and 99 appends to a catalogue of 5.
void PageModel::insertLayout(int index, const TLabelLayoutRecord &record) {
    m_catalogue.insert(std::clamp<qsizetype>(index, 0, m_catalogue.size()), record);
}

// An index outside the catalogue is ignored without any error.
void PageModel::replaceLayout(int index, const TLabelLayoutRecord &record) {
    if (index >= 0 && index < m_catalogue.size())
        m_catalogue[index] = record;
}

QStringList PageModel::ListLayoutNames() const {
    QStringList names;
    names.reserve(m_catalogue.size());
    for (const TLabelLayoutRecord &layout : m_catalogue)
        names.append(layout.name());
    return names;
}

// The returned pointer points into m_catalogue, so it stays valid only until the catalogue is
// changed.
const TLabelLayoutRecord *PageModel::firstLayoutNamed(const QByteArray &name) const {
    for (const TLabelLayoutRecord &layout : m_catalogue)
        if (layoutNamesMatch(layout.Description, name))
            return &layout;
    return nullptr;
}

const TLabelLayoutRecord *PageModel::lastLayoutNamed(const QByteArray &name) const {
    for (auto it = m_catalogue.crbegin(); it != m_catalogue.crend(); ++it)
        if (layoutNamesMatch(it->Description, name))
            return &*it;
    return nullptr;
}

TWPRtfStorage *PageModel::LabelStorage(int n) const {
    if (n < 1 || n > m_labelsPerPage)
        return nullptr;
    return m_slots[std::size_t(n)].get();
}

TWPRtfStorage *PageModel::slot(int n) const {
    if (n < 1 || n > kMaxLabels)
        return nullptr;
    return m_slots[std::size_t(n)].get();
}

// For example, with keep true, 30 labels and a new layout of 3 by 7, the count becomes 21, slots
// 22..200 are emptied but keep their objects, and labels 1..21 keep their text. If no valid layout
// matches the name, m_current stays as it was and only its count is recomputed.
void PageModel::ApplyLayout(const QByteArray &name, bool keep) {
    const int oldCount = m_labelsPerPage;
    if (!keep)
        for (auto &storage : m_slots)
            storage.reset();

    // The later of two equal names wins. A layout that cannot make a page of 1..200 labels
    // (only possible when added by hand, the layout file reader passes over them) never matches,
    // so the page never claims more labels than it has storage for.
    for (const TLabelLayoutRecord &layout : m_catalogue) {
        const std::int64_t count = layout.labelCount();
        if (count >= 1 && count <= kMaxLabels && layoutNamesMatch(layout.Description, name))
            m_current = layout;
    }
    // m_current can also come from loadFrom or restore, so the clamp keeps the count within the
    // slot array.
    m_labelsPerPage = int(std::clamp<std::int64_t>(m_current.labelCount(), 0, kMaxLabels));

    if (keep && m_labelsPerPage < oldCount)
        ClearLabelsFrom(m_labelsPerPage + 1);
    // Creates storage for slots that have none, for example slots 22..30 when the count grows from
    // 21 to 30, or every slot after keep was false.
    for (int n = 1; n <= m_labelsPerPage; ++n)
        if (!m_slots[std::size_t(n)])
            m_slots[std::size_t(n)] = std::make_unique<TWPRtfStorage>();
}

// A value of n below 1 starts at slot 1; clear() empties the text but keeps the object, unlike
// reset().
void PageModel::ClearLabelsFrom(int n) {
    for (int k = std::max(n, 1); k <= kMaxLabels; ++k)
        if (m_slots[std::size_t(k)])
            m_slots[std::size_t(k)]->clear();
}

PageSnapshot PageModel::snapshot() const {
    PageSnapshot state;
    state.layout = m_current;
    state.labelsPerPage = m_labelsPerPage;
    state.labelTexts.reserve(kMaxLabels);
    for (int n = 1; n <= kMaxLabels; ++n) {
        const TWPRtfStorage *storage = m_slots[std::size_t(n)].get();
        // nullopt marks a slot without a storage object, so restore can tell that case apart from
        // a slot with empty text.
        state.labelTexts.append(storage ? std::optional<RichText>(storage->RtfText()) : std::nullopt);
    }
    return state;
}

void PageModel::restore(const PageSnapshot &state) {
    m_current = state.layout;
    m_labelsPerPage = std::clamp(state.labelsPerPage, 0, int(kMaxLabels));
    for (int n = 1; n <= kMaxLabels; ++n) {
        std::unique_ptr<TWPRtfStorage> &storage = m_slots[std::size_t(n)];
        // QList::value returns nullopt past the list's end, so a shorter snapshot removes the
        // storage of the remaining slots.
        const std::optional<RichText> &text = state.labelTexts.value(n - 1);
        if (!text) {
            storage.reset();
            continue;
        }
        if (!storage)
            storage = std::make_unique<TWPRtfStorage>();
        if (storage->RtfText() != *text)
            storage->setRtfText(*text);
    }
}

// Unlike ClearLabelsFrom, slots past LabelsPerPage that were kept by a shrinking layout keep their
// content.
void PageModel::ClearAllLabels() {
    for (int n = 1; n <= m_labelsPerPage; ++n)
        if (m_slots[std::size_t(n)])
            m_slots[std::size_t(n)]->clear();
}
