#pragma once
// The roll label printer's own medium for a layout's page. A label printer's driver names each
// label it can feed (DYMO `w79h252` for 1.1 x 3.5 in, Brother `62x100mm`); a job for a label of
// that size has to ask for that medium, or the driver feeds its default one (a 4 in shipping
// label) and the paper question calls the roll "A4".

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

class QPrinter;
struct TLabelLayoutRecord;

struct NamedMedium {
    QByteArray name;  // the driver's keyword, as the job's media option
    QSizeF sizePt;    // width (across the feed) and length, in points
    bool operator==(const NamedMedium &) const = default;
};

// Sizes within this of each other are one medium: drivers round to whole points, makers to
// millimetres.
constexpr double kSameMediumMm = 0.5;

// The medium whose size is closest to pageMm's, either way round, when it is within
// kSameMediumMm on each side; of several of that size, the first the driver lists (DYMO lists
// w79h252, w79h252.1 and w79h252.2 for one size). Closest, not first: Brother lists its
// continuous 62 mm roll, 100.2 mm long, before the die-cut 62 x 100 mm labels.
std::optional<NamedMedium> mediumOfSize(const QList<NamedMedium> &media, QSizeF pageMm);

// The named media of a PPD file in the order it lists them; empty when it cannot be read.
QList<NamedMedium> ppdMedia(const QString &ppdPath);
// The named media of a print queue's PPD, asked of the scheduler; empty without one (a
// driverless queue, a scheduler that does not answer).
QList<NamedMedium> queueMedia(const QString &queue);

// For a roll label (RollLabel::isRollLabel) whose printer's queue has a medium of the layout's
// page size, sets the printer to that
// medium, turned to the layout's orientation, with no margins, and returns true: the paper
// question then has nothing to ask. Otherwise leaves the printer as it is.
bool chooseLayoutMedium(QPrinter &printer, const TLabelLayoutRecord &layout);
