#pragma once
// Address-book exports: a list whose columns are those of a known address book's export gets a
// ready address template, so that nobody has to write one with the export's exact column names.
// The address is the name, the company, the street, "city region postal code" and the country,
// each on a line of its own; a line whose fields are all empty for a row is left out (see
// MergeTemplate), so most addresses take three or four lines.

#include "merge/AddressList.h"
#include "richtext/RichText.h"

#include <QString>
#include <QStringList>

struct AddressTemplateProposal {
    QString source;  // the address book, "Google Contacts"; empty when none was recognised
    QString text;    // the template, one line per address line: "{First Name} {Last Name}\n..."

    bool isValid() const { return !text.isEmpty(); }
    // The template as a label text in one format, ready for MergeTemplate.
    RichText richText(const CharFormat &format) const { return RichText::fromPlainText(text, format); }
};

// The template for the list's column set: Google Contacts (also its older "Given Name" and
// "Family Name"), Outlook and Thunderbird exports with their business or home address, whichever
// more rows fill in, and vCards. An invalid proposal for any other list.
AddressTemplateProposal proposeAddressTemplate(const AddressList &list);

// True for a column that holds a part of a postal address or a name (not a telephone number,
// an e-mail address, a date or a note): what the column picker ticks for an unknown list.
bool isAddressColumn(const QString &name);
