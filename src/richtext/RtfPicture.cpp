// Pictures in RTF: {\pict <kind and sizes> <hex or \bin data>}, also as word processors wrap
// them ({\*\shppict{\pict...}} with a {\nonshppict...} alternative for old readers).

#include "richtext/RtfObjects.h"
#include "richtext/RtfScan.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPictures, "quillmark.readers")

using rtf::hexDigit;
using rtf::Scanner;
using rtf::Token;

// Whitespace may appear between hex digits, since word processors break the hex into lines.
bool isBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// Appends the hex digits of text to data; `half` carries an odd digit to the next call.
bool appendHex(std::string_view text, QByteArray &data, int &half) {
    // Any other non-hex character fails the whole text. Bytes appended before it remain, but the
    // caller then marks the picture broken.
    for (char c : text) {
        if (isBlank(c))
            continue;
        const int v = hexDigit(c);
        if (v < 0)
            return false;
        // Two digits make one byte, high digit first: "a" then "3" gives 0xA3. half is -1 when no
        // digit is pending, so a pair may span two Text tokens.
        if (half < 0) {
            half = v;
        } else {
            data.append(char(half * 16 + v));
            half = -1;
        }
    }
    return true;
}

// Writes the word with n in decimal, e.g. "\picw120".
void appendNumber(QByteArray &out, const char *word, int n) {
    out.append('\\').append(word).append(QByteArray::number(n));
}

}  // namespace

namespace rtf {

// Reads tokens up to the group's closing '}'. It sets *after on every return path, so the caller
// can go on past the group even when the picture is dropped.
std::optional<PictureData> readPictureGroup(const char *p, const char *end, const char **after) {
    Scanner scan(p, end);
    PictureData picture;
    // Stays false unless a kind word is seen; a picture in another format is read through and then
    // dropped.
    bool known = false;
    bool broken = false;
    // A value still set at the end means the data stopped halfway through a byte.
    int half = -1;
    for (;;) {
        const Token t = scan.next();
        // Input ended before the group's '}'.
        if (t.kind == Token::Kind::End) {
            qCInfo(lcPictures) << "A picture is cut short by the end of its text; dropped.";
            *after = scan.position();
            return std::nullopt;
        }
        if (t.kind == Token::Kind::Close)
            break;
        if (t.kind == Token::Kind::Open) {
            scan.skipGroup();  // \*\blipuid, \*\picprop: nothing we keep
            continue;
        }
        if (t.kind == Token::Kind::Text) {
            // Once the picture is broken, the short-circuit skips appendHex for all later text.
            broken = broken || !appendHex(t.name, picture.bytes, half);
            continue;
        }
        if (t.kind != Token::Kind::Word)
            continue;
        const std::string_view w = t.name;
        if (w == "pngblip") {
            picture.kind = PictureData::Kind::Png;
            known = true;
        } else if (w == "jpegblip") {
            picture.kind = PictureData::Kind::Jpeg;
            known = true;
        } else if (w == "emfblip") {
            picture.kind = PictureData::Kind::EnhancedMetafile;
            known = true;
        } else if (w == "wmetafile") {
            picture.kind = PictureData::Kind::WindowsMetafile;
            // \wmetafile without a parameter takes mode 8.
            picture.metafileMode = t.hasParam ? t.param : 8;
            known = true;
        } else if (w == "picw") {
            picture.widthPx = t.param;
        } else if (w == "pich") {
            picture.heightPx = t.param;
        } else if (w == "picwgoal") {
            picture.goalWidth = t.param;
        } else if (w == "pichgoal") {
            picture.goalHeight = t.param;
        } else if (w == "picscalex") {
            picture.scaleX = t.param;
        } else if (w == "picscaley") {
            picture.scaleY = t.param;
        } else if (w == "bin") {
            // A \bin after an odd hex digit would split a byte, so that case counts as broken;
            // otherwise the raw bytes are read into picture.bytes.
            broken = broken || half >= 0 || !scan.binary(t.param, &picture.bytes);
        }
    }
    *after = scan.position();
    if (broken || half >= 0) {
        qCInfo(lcPictures) << "A picture's data is not whole hex bytes; the picture is dropped.";
        return std::nullopt;
    }
    if (!known || picture.bytes.isEmpty()) {
        qCInfo(lcPictures) << "A picture of a kind not kept (only PNG, JPEG and metafiles are) "
                              "or without data is dropped.";
        return std::nullopt;
    }
    // Out-of-range sizes from the file, including negative ones, are pinned into
    // 0..kMaxObjectTwips.
    picture.widthPx = std::clamp(picture.widthPx, 0, kMaxObjectTwips);
    picture.heightPx = std::clamp(picture.heightPx, 0, kMaxObjectTwips);
    picture.goalWidth = std::clamp(picture.goalWidth, 0, kMaxObjectTwips);
    picture.goalHeight = std::clamp(picture.goalHeight, 0, kMaxObjectTwips);
    // A scale of 0 or below reads as 100; any other scale is held to 1..10000.
    picture.scaleX = std::clamp(picture.scaleX <= 0 ? 100 : picture.scaleX, 1, 10000);
    picture.scaleY = std::clamp(picture.scaleY <= 0 ? 100 : picture.scaleY, 1, 10000);
    return picture;
}

std::optional<ObjectGroup> readObjectGroup(const char *p, const char *end) {
    Scanner scan(p, end);
    if (scan.startsWith("\\pict")) {
        const char *after = nullptr;
        ObjectGroup group;
        // A dropped picture still gives a group with its end, so the caller resumes after it.
        if (std::optional<PictureData> picture = readPictureGroup(scan.position(), end, &after))
            group.object = LabelObject{*picture};
        group.end = after;
        return group;
    }
    // The alternative to \shppict is passed over whole, and the object stays empty.
    if (scan.startsWith("\\nonshppict")) {
        scan.skipGroup();
        return ObjectGroup{scan.position(), std::nullopt};
    }
    if (scan.startsWith("\\*\\shppict")) {
        // The first {\pict} inside is the picture; anything else is skipped.
        ObjectGroup group;
        // depth counts only this group's own '}'. Nested groups are consumed whole by
        // readPictureGroup or skipGroup, so their braces never reach this loop.
        int depth = 1;
        while (depth > 0) {
            const Token t = scan.next();
            // If input ends inside the group, the loop stops and end becomes the scanner's final
            // position.
            if (t.kind == Token::Kind::End)
                break;
            if (t.kind == Token::Kind::Close) {
                --depth;
            } else if (t.kind == Token::Kind::Open) {
                // Tried only while no picture is kept, so if one \pict is dropped, a later one
                // still gets a chance.
                if (!group.object && scan.startsWith("\\pict")) {
                    const char *after = nullptr;
                    if (std::optional<PictureData> picture = readPictureGroup(scan.position(), end, &after))
                        group.object = LabelObject{*picture};
                    // Resumes just past the inner picture's '}', where readPictureGroup stopped.
                    scan = Scanner(after, end);
                } else {
                    scan.skipGroup();
                }
            } else if (t.kind == Token::Kind::Word && t.name == "bin") {
                // Steps over \bin's raw bytes without keeping them, so binary data is never read
                // as tokens.
                scan.binary(t.param, nullptr);
            }
        }
        group.end = scan.position();
        return group;
    }
    if (scan.startsWith("\\field"))
        return readFieldGroup(scan.position(), end);
    return std::nullopt;
}

// Writes what readPictureGroup reads: the kind word, then the sizes, then the data as hex.
void writePicture(QByteArray &out, const PictureData &picture) {
    out.append("{\\pict");
    switch (picture.kind) {
        case PictureData::Kind::Png:
            out.append("\\pngblip");
            break;
        case PictureData::Kind::Jpeg:
            out.append("\\jpegblip");
            break;
        case PictureData::Kind::WindowsMetafile:
            appendNumber(out, "wmetafile", picture.metafileMode);
            break;
        case PictureData::Kind::EnhancedMetafile:
            out.append("\\emfblip");
            break;
    }
    appendNumber(out, "picw", picture.widthPx);
    appendNumber(out, "pich", picture.heightPx);
    appendNumber(out, "picwgoal", picture.goalWidth);
    appendNumber(out, "pichgoal", picture.goalHeight);
    if (picture.scaleX != 100)
        appendNumber(out, "picscalex", picture.scaleX);
    if (picture.scaleY != 100)
        appendNumber(out, "picscaley", picture.scaleY);
    // Hex in lines of 128 digits, as word processors write it.
    static const char digits[] = "0123456789abcdef";
    const qsizetype n = picture.bytes.size();
    // Reserves two digits per byte, one newline per 64 bytes, and a few bytes of slack.
    out.reserve(out.size() + 2 * n + n / 64 + 4);
    for (qsizetype i = 0; i < n; ++i) {
        // 64 bytes make a line of 128 digits. The newline goes before each line, the first
        // included, so the hex starts on its own line after the control words.
        if (i % 64 == 0)
            out.append('\n');
        const auto byte = static_cast<unsigned char>(picture.bytes[i]);
        out.append(digits[byte >> 4]).append(digits[byte & 15]);
    }
    out.append('}');
}

// An object holding neither a picture nor a code appends nothing.
void writeObject(QByteArray &out, const LabelObject &object) {
    if (const PictureData *picture = object.picture())
        writePicture(out, *picture);
    else if (const CodeField *code = object.code())
        writeCodeField(out, *code);
}

}  // namespace rtf
