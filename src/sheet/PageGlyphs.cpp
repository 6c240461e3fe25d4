/*
 * Walks labels 1..LabelsPerPage, skipping empty slots, and collects each label whose text holds
 * characters no font shows, along with those characters once each in the order first met, then
 * passes both to missingGlyphsMessage.
 */
#include "sheet/PageGlyphs.h"

#include "richtext/MissingGlyphs.h"
#include "sheet/PageModel.h"

QString pageMissingGlyphsMessage(const PageModel &page) {
    QList<int> labels;
    QString characters;
    for (int n = 1; n <= page.LabelsPerPage(); ++n) {
        const TWPRtfStorage *storage = page.LabelStorage(n);
        if (!storage)
            continue;
        const QString missing = charactersNoFontShows(storage->RtfText());
        if (missing.isEmpty())
            continue;
        labels.append(n);
        // Characters are compared as whole code points, so a character outside the Basic
        // Multilingual Plane is never split into surrogate halves.
        for (const char32_t c : missing.toUcs4())
            if (!characters.toUcs4().contains(c))
                characters += QString::fromUcs4(&c, 1);
    }
    return missingGlyphsMessage(labels, characters);
}
