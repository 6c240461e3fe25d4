#include "merge/ExportColumns.h"

#include <array>

namespace {

// One address of an export: the columns of each line, in order. A column the list lacks is
// left out of its line.
struct AddressColumns {
    std::array<const char *, 3> name;
    const char *company;
    const char *street;
    std::array<const char *, 3> place;  // city, region, postal code
    const char *country;
};

struct ExportLayout {
    const char *source;
    // Every one of these columns is in the export's header.
    std::array<const char *, 3> required;
    AddressColumns address;
};

// Ordered: the first layout whose required columns a list has is the one it is read as. Outlook
// and Thunderbird are tried for the business address first; the home address of the same
// export comes next, and the one that more rows fill in is proposed.
constexpr ExportLayout kLayouts[] = {
    {"Google Contacts",
     {"First Name", "Last Name", "Address 1 - Street"},
     {{"First Name", "Middle Name", "Last Name"},
      "Organization Name",
      "Address 1 - Street",
      {"Address 1 - City", "Address 1 - Region", "Address 1 - Postal Code"},
      "Address 1 - Country"}},
    {"Google Contacts",
     {"Given Name", "Family Name", "Address 1 - Street"},
     {{"Given Name", "Additional Name", "Family Name"},
      "Organization 1 - Name",
      "Address 1 - Street",
      {"Address 1 - City", "Address 1 - Region", "Address 1 - Postal Code"},
      "Address 1 - Country"}},
    {"Outlook",
     {"First Name", "Last Name", "Business Street"},
     {{"First Name", "Middle Name", "Last Name"},
      "Company",
      "Business Street",
      {"Business City", "Business State", "Business Postal Code"},
      "Business Country/Region"}},
    {"Outlook",
     {"First Name", "Last Name", "Home Street"},
     {{"First Name", "Middle Name", "Last Name"},
      "Company",
      "Home Street",
      {"Home City", "Home State", "Home Postal Code"},
      "Home Country/Region"}},
    {"Thunderbird",
     {"First Name", "Last Name", "Work Address"},
     {{"First Name", "Last Name", nullptr},
      "Organization",
      "Work Address",
      {"Work City", "Work State", "Work ZipCode"},
      "Work Country"}},
    {"Thunderbird",
     {"First Name", "Last Name", "Home Address"},
     {{"First Name", "Last Name", nullptr},
      "Organization",
      "Home Address",
      {"Home City", "Home State", "Home ZipCode"},
      "Home Country"}},
    {"vCards",
     {"Name", "Street", "Postal Code"},
     {{"Name", nullptr, nullptr}, "Organization", "Street", {"City", "Region", "Postal Code"}, "Country"}},
};

bool hasColumn(const AddressList &list, const char *name) {
    return name && list.columnIndex(QLatin1String(name)) >= 0;
}

bool matches(const AddressList &list, const ExportLayout &layout) {
    for (const char *name : layout.required)
        if (!hasColumn(list, name))
            return false;
    return true;
}

// Rows with a street in the layout's street column.
qsizetype filledRows(const AddressList &list, const ExportLayout &layout) {
    const int street = list.columnIndex(QLatin1String(layout.address.street));
    qsizetype n = 0;
    if (street < 0)
        return n;
    for (qsizetype r = 0; r < list.rows.size(); ++r)
        if (!list.rows.value(r, street).trimmed().isEmpty())
            ++n;
    return n;
}

// "{A} {B}" for the columns of one line that the list has; empty when it has none.
QString fieldLine(const AddressList &list, std::initializer_list<const char *> names) {
    QStringList fields;
    for (const char *name : names)
        if (hasColumn(list, name))
            fields.append(QLatin1Char('{') + list.columns[list.columnIndex(QLatin1String(name))] +
                          QLatin1Char('}'));
    return fields.join(QLatin1Char(' '));
}

}  // namespace

AddressTemplateProposal proposeAddressTemplate(const AddressList &list) {
    const ExportLayout *best = nullptr;
    qsizetype bestRows = -1;
    for (const ExportLayout &layout : kLayouts) {
        if (!matches(list, layout))
            continue;
        // The same program's other address is taken only when more rows fill it in.
        if (best && QLatin1String(best->source) != QLatin1String(layout.source))
            break;
        const qsizetype rows = filledRows(list, layout);
        if (rows > bestRows) {
            best = &layout;
            bestRows = rows;
        }
    }
    if (!best)
        return {};
    const AddressColumns &a = best->address;
    QStringList lines;
    for (const QString &line :
         {fieldLine(list, {a.name[0], a.name[1], a.name[2]}), fieldLine(list, {a.company}),
          fieldLine(list, {a.street}), fieldLine(list, {a.place[0], a.place[1], a.place[2]}),
          fieldLine(list, {a.country})})
        if (!line.isEmpty())
            lines.append(line);
    return {QLatin1String(best->source), lines.join(QLatin1Char('\n'))};
}

bool isAddressColumn(const QString &name) {
    const QString n = name.toLower();
    static const char *const kNot[] = {
        "mail",     "phone", "fax",    "mobile",   "pager",       "date",       "birthday", "anniversary",
        "note",     "web",   "url",    "label",    "type",        "formatted",  "nick",     "display",
        "phonetic", "yomi",  "gender", "priority", "sensitivity", "categories", "po box"};
    for (const char *word : kNot)
        if (n.contains(QLatin1String(word)))
            return false;
    static const char *const kParts[] = {"name",      "company", "organization", "organisation", "street",
                                         "address",   "city",    "town",         "state",        "region",
                                         "province",  "county",  "zip",          "postal",       "postcode",
                                         "post code", "country"};
    for (const char *word : kParts)
        if (n.contains(QLatin1String(word)))
            return true;
    return false;
}
