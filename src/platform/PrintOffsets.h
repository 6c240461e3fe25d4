#pragma once
// The four print adjustments, signed thousandths of an inch: where printing starts down and
// across, and extra space between rows and between columns. One type for every place that holds
// them: the settings (loaded and saved with the preferences, edited by the fine-tuning dialog)
// and the copy a print job takes of them. Not range-checked: a value put into the ini file by
// hand is used as it stands.

#include <cstdint>

struct PrintOffsets {
    std::int32_t TopMarginNudge = 0;
    std::int32_t LeftMarginNudge = 0;
    std::int32_t VerticalSpacing = 0;
    std::int32_t HorizontalSpacing = 0;

    bool operator==(const PrintOffsets &) const = default;
};

// The offsets in force: every later print uses them.
extern PrintOffsets GlobalPrintOffsets;

class QString;

// The offsets stored in section "Printer" of an ini file (keys TopMarginNudge, LeftMarginNudge,
// VerticalSpacing, HorizontalSpacing); a missing or unreadable value gives 0.
PrintOffsets loadPrintOffsets(const QString &iniPath);
