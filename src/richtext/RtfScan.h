#pragma once
// A small RTF tokenizer over a byte range, for the readers of pictures and fields, which look at
// one group at a time apart from the main reader. Like that reader it never trusts a length:
// \bin counts are clamped to what remains, and numbers saturate.

#include <QByteArray>

#include <algorithm>
#include <limits>
#include <string_view>

namespace rtf {

// The value of a hexadecimal digit of either case, or -1: the \'hh escapes and picture data.
inline int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Token {
    enum class Kind { End, Open, Close, Word, Symbol, Text };
    Kind kind = Kind::End;
    std::string_view name;  // Word: the control word; Text: the bytes
    bool hasParam = false;
    int param = 0;
    char symbol = 0;  // Symbol: the character after the backslash
};

class Scanner {
public:
    Scanner(const char *p, const char *end) : m_p(p), m_end(end) {}
    const char *position() const { return m_p; }
    bool atEnd() const { return m_p >= m_end; }

    Token next() {
        Token t;
        if (m_p >= m_end)
            return t;
        const char c = *m_p;
        if (c == '{' || c == '}') {
            ++m_p;
            t.kind = c == '{' ? Token::Kind::Open : Token::Kind::Close;
            return t;
        }
        if (c != '\\') {
            const char *begin = m_p;
            while (m_p < m_end && *m_p != '{' && *m_p != '}' && *m_p != '\\')
                ++m_p;
            t.kind = Token::Kind::Text;
            t.name = std::string_view(begin, size_t(m_p - begin));
            return t;
        }
        ++m_p;
        if (m_p >= m_end)
            return t;
        if (!isLetter(*m_p)) {
            t.kind = Token::Kind::Symbol;
            t.symbol = *m_p++;
            return t;
        }
        const char *name = m_p;
        while (m_p < m_end && isLetter(*m_p) && m_p - name < 64)
            ++m_p;
        t.kind = Token::Kind::Word;
        t.name = std::string_view(name, size_t(m_p - name));
        bool negative = false;
        if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        qint64 value = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            t.hasParam = true;
            value = std::min<qint64>(value * 10 + (*m_p - '0'), std::numeric_limits<int>::max());
            ++m_p;
        }
        t.param = int(negative ? -value : value);
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        return t;
    }

    // The bytes of \binN, which follow its delimiter: at most what remains. False when the
    // count was more than remained (a cut file).
    bool binary(int count, QByteArray *into) {
        const qsizetype n = std::min<qsizetype>(std::max(count, 0), m_end - m_p);
        if (into)
            into->append(m_p, n);
        m_p += n;
        return n == std::max(count, 0);
    }

    // Consumes the rest of the group whose '{' was read last, up to and including its '}'.
    // False when the input ends first.
    bool skipGroup() {
        int depth = 1;
        for (;;) {
            const Token t = next();
            switch (t.kind) {
                case Token::Kind::End:
                    return false;
                case Token::Kind::Open:
                    ++depth;
                    break;
                case Token::Kind::Close:
                    if (--depth == 0)
                        return true;
                    break;
                case Token::Kind::Word:
                    if (t.name == "bin")
                        binary(t.param, nullptr);
                    break;
                default:
                    break;
            }
        }
    }

    // Skips blanks and line ends, and tells whether the next bytes are `text`.
    bool startsWith(std::string_view text) {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
        return m_end - m_p >= qsizetype(text.size()) && std::string_view(m_p, text.size()) == text;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

private:
    const char *m_p;
    const char *m_end;
};

}  // namespace rtf
