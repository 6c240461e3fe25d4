// Barcode fields in RTF: {\field{\*\fldinst DISPLAYBARCODE "data" TYPE switches}{\fldrslt ...}}.
// The instruction decides what is drawn; the result, a picture for readers that do not draw the
// field, is kept as it came and written back.

#include "richtext/RtfCodePages.h"
#include "richtext/RtfObjects.h"
#include "richtext/RtfScan.h"

#include <QStringList>

namespace {

using rtf::Scanner;
using rtf::Token;

// Bounds what an instruction may hold: a code's data is at most a few thousand characters.
constexpr qsizetype kMaxInstruction = 8192;

// The text of the {\fldinst} group whose '{' and first word the scanner has read, nested
// groups included except ignorable destinations. Ends after the group's '}'.
QString instructionText(Scanner &scan) {
    // depth counts open groups from the fldinst group itself, so the loop ends at its matching
    // '}'. Text beyond kMaxInstruction units is read but not kept.
    QString text;
    int depth = 1;
    int unicodeSkip = 1;
    int fallback = 0;
    // Set by \* and cleared by the next token, so it applies only to the control word that follows
    // directly.
    bool ignorable = false;
    auto add = [&](char16_t unit) {
        if (fallback > 0) {
            --fallback;
            return;
        }
        if (text.size() < kMaxInstruction)
            text.append(QChar(unit));
    };
    while (depth > 0) {
        const Token t = scan.next();
        switch (t.kind) {
            case Token::Kind::End:
                // On truncated input, returns what was gathered so far.
                return text;
            case Token::Kind::Open:
                ++depth;
                ignorable = false;
                break;
            case Token::Kind::Close:
                --depth;
                // A pending fallback count does not carry past a closing brace.
                fallback = 0;
                break;
            case Token::Kind::Text:
                for (char c : t.name)
                    if (c != '\r' && c != '\n')
                        add(rtf::decode1252(static_cast<unsigned char>(c)));
                ignorable = false;
                break;
            case Token::Kind::Symbol:
                if (t.symbol == '*') {
                    ignorable = true;
                } else if (t.symbol == '\\' || t.symbol == '{' || t.symbol == '}') {
                    add(char16_t(t.symbol));
                } else if (t.symbol == '\'') {
                    // The scanner leaves the two hex digits as text: read them here.
                    const Token hex = scan.next();
                    // The token after \' starts with two hex digits that make one byte: \'e9 gives
                    // byte 0xE9. Any text after them in the same token is added as ordinary
                    // characters. A following token that is not text, or is shorter than two
                    // characters, is consumed and adds nothing.
                    if (hex.kind == Token::Kind::Text && hex.name.size() >= 2) {
                        bool ok = false;
                        const int byte = QByteArray(hex.name.data(), 2).toInt(&ok, 16);
                        if (ok)
                            add(rtf::decode1252(static_cast<unsigned char>(byte)));
                        for (char c : hex.name.substr(2))
                            if (c != '\r' && c != '\n')
                                add(rtf::decode1252(static_cast<unsigned char>(c)));
                    }
                } else if (t.symbol == '~') {
                    add(0x00A0);
                }
                break;
            case Token::Kind::Word:
                // \* before a word inside a nested group skips that whole group. skipGroup
                // consumes the group's '}', hence the depth decrease. At depth 1 the word goes on
                // to the branches below.
                if (ignorable && depth > 1) {
                    scan.skipGroup();
                    --depth;
                } else if (t.name == "u" && t.hasParam) {
                    const int n = t.param < 0 ? t.param + 65536 : t.param;
                    add(n < 0 || n > 0xFFFF ? char16_t(0xFFFD) : char16_t(n));
                    fallback = unicodeSkip;
                } else if (t.name == "uc") {
                    unicodeSkip = std::clamp(t.param, 0, 255);
                } else if (t.name == "bin") {
                    // The \bin payload is handed to scan.binary without a destination instead of
                    // being scanned as tokens.
                    scan.binary(t.param, nullptr);
                } else if (t.name == "tab") {
                    add(u' ');
                }
                ignorable = false;
                break;
        }
    }
    return text;
}

// The first picture inside the {\fldrslt} group whose '{' the scanner has read; the scanner
// ends after the group's '}'.
std::optional<PictureData> resultPicture(Scanner &scan, const char *end) {
    // Only the first \pict or \*\shppict group is decoded. Any later picture group is just counted
    // into depth and stepped over token by token.
    std::optional<PictureData> picture;
    int depth = 1;
    while (depth > 0) {
        const Token t = scan.next();
        if (t.kind == Token::Kind::End)
            break;
        if (t.kind == Token::Kind::Close) {
            --depth;
        } else if (t.kind == Token::Kind::Open) {
            if (!picture && (scan.startsWith("\\pict") || scan.startsWith("\\*\\shppict"))) {
                std::optional<rtf::ObjectGroup> group = rtf::readObjectGroup(scan.position(), end);
                if (group && group->object && group->object->picture())
                    picture = *group->object->picture();
                // readObjectGroup starts at the scanner's position, just after the '{'. A new
                // scanner resumes past the group it read, so depth is unchanged. If nothing could
                // be read, scanning jumps to end.
                scan = Scanner(group ? group->end : end, end);
            } else {
                ++depth;
            }
        } else if (t.kind == Token::Kind::Word && t.name == "bin") {
            scan.binary(t.param, nullptr);
        }
    }
    return picture;
}

// Splits an instruction into words; a quoted word keeps its blanks, and \" and \\ inside quotes
// stand for the character.
QStringList instructionWords(const QString &instruction) {
    // For DISPLAYBARCODE "a \"b\" c" QR \q 2 this gives the words DISPLAYBARCODE, a "b" c, QR, \q
    // and 2. Outside quotes a backslash is an ordinary character, and an unclosed quote takes the
    // rest of the instruction.
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        while (i < n && instruction[i].isSpace())
            ++i;
        if (i == n)
            break;
        QString word;
        if (instruction[i] == u'"') {
            ++i;
            while (i < n && instruction[i] != u'"') {
                if (instruction[i] == u'\\' && i + 1 < n &&
                    (instruction[i + 1] == u'"' || instruction[i + 1] == u'\\'))
                    ++i;
                word += instruction[i++];
            }
            // Steps over the closing quote. After an unclosed quote, i becomes n + 1, which still
            // ends the outer loop.
            ++i;
            words.append(word);
            continue;
        }
        while (i < n && !instruction[i].isSpace())
            word += instruction[i++];
        words.append(word);
    }
    return words;
}

// The inverse of the quote handling in instructionWords: a"b becomes "a\"b", which splits back to
// a"b.
QString quoted(const QString &data) {
    QString out = QStringLiteral("\"");
    for (QChar c : data) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// An instruction's text as RTF: 7-bit, braces and backslashes escaped, others as \uN?.
void appendRtfText(QByteArray &out, const QString &text) {
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.append('\\').append(char(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.append(char(c));
        } else {
            out.append("\\u").append(QByteArray::number(int(std::int16_t(c)))).append('?');
        }
    }
}

}  // namespace

namespace rtf {

std::optional<CodeField> parseCodeInstruction(const QString &instruction) {
    const QStringList words = instructionWords(instruction);
    // Needs at least a keyword, data and a type. The keyword and type are compared and kept in
    // upper case, switches in lower case. MERGEBARCODE data is wrapped in braces, so MERGEBARCODE
    // Name QR gives data {Name}, later written back under DISPLAYBARCODE.
    if (words.size() < 3)
        return std::nullopt;
    const QString kind = words[0].toUpper();
    if (kind != QLatin1String("DISPLAYBARCODE") && kind != QLatin1String("MERGEBARCODE"))
        return std::nullopt;
    CodeField code;
    code.data =
        kind == QLatin1String("MERGEBARCODE") ? QLatin1Char('{') + words[1] + QLatin1Char('}') : words[1];
    code.type = words[2].toUpper();
    for (qsizetype i = 3; i < words.size(); ++i) {
        const QString s = words[i].toLower();
        // Reads the word after a switch as an integer clamped to low..high and consumes it. A
        // missing or non-numeric value gives -1 and leaves the word to be read as the next switch.
        // So \s 5 gives 10, \q 7 gives 3, and for \h abc std::max turns the -1 into 0.
        auto number = [&](int low, int high) {
            if (i + 1 >= words.size())
                return -1;
            bool ok = false;
            const int v = words[i + 1].toInt(&ok);
            if (!ok)
                return -1;
            ++i;
            return std::clamp(v, low, high);
        };
        if (s == QLatin1String("\\h"))
            code.heightTwips = std::max(0, number(0, kMaxObjectTwips));
        else if (s == QLatin1String("\\s"))
            code.scalePercent = std::max(0, number(10, 1000));
        else if (s == QLatin1String("\\q"))
            code.errorLevel = number(0, 3);
        else if (s == QLatin1String("\\t"))
            code.humanReadable = true;
    }
    return code;
}

// Writes only the switches with effect: height and scale above 0, error level 0 or more, and \t
// when set. Data abc, type QR and error level 1 give DISPLAYBARCODE "abc" QR \q 1.
QString codeInstruction(const CodeField &code) {
    QString out = QStringLiteral("DISPLAYBARCODE ") + quoted(code.data) + u' ' + code.type;
    if (code.heightTwips > 0)
        out += QStringLiteral(" \\h %1").arg(code.heightTwips);
    if (code.scalePercent > 0)
        out += QStringLiteral(" \\s %1").arg(code.scalePercent);
    if (code.errorLevel >= 0)
        out += QStringLiteral(" \\q %1").arg(code.errorLevel);
    if (code.humanReadable)
        out += QStringLiteral(" \\t");
    return out;
}

// p is just after the field group's '{'. Only the first fldinst group is parsed, a fldrslt is
// looked at only once a code was recognised, and every other nested group is skipped.
std::optional<ObjectGroup> readFieldGroup(const char *p, const char *end) {
    Scanner scan(p, end);
    scan.next();  // \field
    std::optional<CodeField> code;
    bool sawInstruction = false;
    for (;;) {
        const Token t = scan.next();
        if (t.kind == Token::Kind::End)
            break;
        // A Close at this level is the field group's own '}', so the position returned lies after
        // it.
        if (t.kind == Token::Kind::Close)
            break;
        if (t.kind == Token::Kind::Word && t.name == "bin") {
            scan.binary(t.param, nullptr);
            continue;
        }
        if (t.kind != Token::Kind::Open)
            continue;
        if (!sawInstruction && (scan.startsWith("\\*\\fldinst") || scan.startsWith("\\fldinst"))) {
            sawInstruction = true;
            code = parseCodeInstruction(instructionText(scan));
            if (!code)
                return std::nullopt;  // an ordinary field: the main reader shows its result
        } else if (code && scan.startsWith("\\fldrslt")) {
            // Consumes the \fldrslt word, leaving resultPicture inside the group at depth 1.
            scan.next();
            if (std::optional<PictureData> picture = resultPicture(scan, end))
                code->result = *picture;
        } else {
            scan.skipGroup();
        }
    }
    // A field without any instruction group is not taken as a code either.
    if (!code)
        return std::nullopt;
    return ObjectGroup{scan.position(), LabelObject{*code}};
}

// The instruction is rebuilt from the current code, not from the text originally read. The kept
// result picture follows, or an empty fldrslt when there is none.
void writeCodeField(QByteArray &out, const CodeField &code) {
    out.append("{\\field{\\*\\fldinst ");
    appendRtfText(out, codeInstruction(code));
    out.append("}{\\fldrslt ");
    if (!code.result.isEmpty())
        writePicture(out, code.result);
    out.append("}}");
}

}  // namespace rtf
