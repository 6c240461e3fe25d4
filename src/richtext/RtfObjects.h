#pragma once
// Pictures (\pict) and barcode fields in RTF, read and written apart from the text.

#include "richtext/LabelObject.h"

#include <QByteArray>

#include <optional>

namespace rtf {

// A group the object reader took whole: where reading goes on (just after its '}'), and the
// picture or code it held, if it held one that is kept.
struct ObjectGroup {
    const char *end = nullptr;
    std::optional<LabelObject> object;
};

// `p` is just after a group's '{'. When the group is a picture ({\pict}, {\*\shppict}), the
// word processor's alternative to one ({\nonshppict}, skipped), or a barcode field, reads it
// whole; otherwise returns nothing and the caller reads the group as usual. A picture that is
// damaged (broken hex, cut short, of a kind not kept) gives a group without an object.
std::optional<ObjectGroup> readObjectGroup(const char *p, const char *end);

// The group read by readPictureGroup, `p` just after the '{' of {\pict...}.
std::optional<PictureData> readPictureGroup(const char *p, const char *end, const char **after);
// The group read by readFieldGroup, `p` just after the '{' of {\field...}. Returns nothing,
// without an `after`, when the field is not a barcode field.
std::optional<ObjectGroup> readFieldGroup(const char *p, const char *end);

// Appends the object's RTF: a {\pict} group or a {\field} group.
void writeObject(QByteArray &out, const LabelObject &object);
void writePicture(QByteArray &out, const PictureData &picture);
void writeCodeField(QByteArray &out, const CodeField &code);

// A code's field instruction, DISPLAYBARCODE "data" TYPE switches, and back. parse returns
// nothing when the instruction is not a barcode field.
QString codeInstruction(const CodeField &code);
std::optional<CodeField> parseCodeInstruction(const QString &instruction);

}  // namespace rtf
