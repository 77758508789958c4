#include "pseudo/Lexer.h"

#include "pseudo/Error.h"

#include <QStringList>
#include <algorithm>

namespace pseudo {

namespace {

const QStringList asciiKeywords = {
    QStringLiteral("if"),     QStringLiteral("elseif"),   QStringLiteral("else"), QStringLiteral("endif"),
    QStringLiteral("while"),  QStringLiteral("endwhile"), QStringLiteral("do"),   QStringLiteral("for"),
    QStringLiteral("endfor"), QStringLiteral("return"),   QStringLiteral("and"),  QStringLiteral("or"),
    QStringLiteral("not"),    QStringLiteral("mod"),      QStringLiteral("true"), QStringLiteral("false"),
    QStringLiteral("class"),  QStringLiteral("endclass"),
};

// Longest first, so that a run of Japanese is split at the longest word that fits.
QStringList japaneseWords()
{
    QStringList words = {
        QStringLiteral("文字列型"), QStringLiteral("整数型"),     QStringLiteral("実数型"),   QStringLiteral("文字型"),
        QStringLiteral("論理型"),   QStringLiteral("二次元配列"), QStringLiteral("配列"),     QStringLiteral("未定義"),
        QStringLiteral("要素数"),   QStringLiteral("文字数"),     QStringLiteral("行数"),     QStringLiteral("列数"),
        QStringLiteral("末尾"),     QStringLiteral("追加する"),   QStringLiteral("出力する"), QStringLiteral("大域"),
        QStringLiteral("から"),     QStringLiteral("まで"),       QStringLiteral("ずつ"),     QStringLiteral("増やす"),
        QStringLiteral("減らす"),   QStringLiteral("結果"),       QStringLiteral("値"),       QStringLiteral("個"),
        QStringLiteral("の"),       QStringLiteral("に"),         QStringLiteral("を"),       QStringLiteral("と"),
    };
    std::stable_sort(words.begin(), words.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return words;
}

// Signs with the one form the parser knows them by.
QString symbolAt(const QString &s, qsizetype i, qsizetype &length)
{
    static const std::pair<const char16_t *, const char16_t *> twoChars[] = {
        {u"<=", u"≤"},
        {u">=", u"≥"},
        {u"!=", u"≠"},
        {u"==", u"="},
    };
    static const std::pair<char16_t, const char16_t *> oneChar[] = {
        {u'←', u"←"}, {u'+', u"+"}, {u'-', u"−"}, {u'−', u"−"}, {u'*', u"×"}, {u'×', u"×"},  {u'/', u"÷"},
        {u'÷', u"÷"}, {u'=', u"="}, {u'≠', u"≠"}, {u'<', u"<"}, {u'≤', u"≤"}, {u'≦', u"≤"},  {u'>', u">"},
        {u'≥', u"≥"}, {u'≧', u"≥"}, {u'(', u"("}, {u')', u")"}, {u'[', u"["}, {u']', u"]"},  {u'{', u"{"},
        {u'}', u"}"}, {u',', u","}, {u':', u":"}, {u'.', u"."}, {u'○', u"○"}, {u'〇', u"○"}, {u'◯', u"○"},
    };
    auto at = [&](qsizetype k) { return k < s.size() ? s[k].unicode() : char16_t(0); };
    auto ascii = [](char16_t c) { return c >= 0xFF01 && c <= 0xFF5E ? char16_t(c - 0xFEE0) : c; };
    for (const auto &[from, to] : twoChars) {
        if (ascii(at(i)) == from[0] && ascii(at(i + 1)) == from[1]) {
            length = 2;
            return QString::fromUtf16(to);
        }
    }
    for (const auto &[from, to] : oneChar) {
        if (ascii(at(i)) == from) {
            length = 1;
            return QString::fromUtf16(to);
        }
    }
    length = 0;
    return {};
}

class Scanner {
public:
    Scanner(const QString &source, bool isEntry) : m_s(source), m_isEntry(isEntry) {}

    std::vector<Token> run()
    {
        bool lineStart = true;
        while (m_i < m_s.size()) {
            if (lineStart) {
                m_indent = 0;
                for (; m_i < m_s.size() && isBlank(m_s[m_i]); ++m_i)
                    m_indent = m_s[m_i] == QLatin1Char('\t') ? (m_indent / 4 + 1) * 4
                                                             : m_indent + (m_s[m_i] == QChar(0x3000) ? 2 : 1);
                lineStart = false;
                continue;
            }
            const QChar c = m_s[m_i];
            const QChar a = ascii(c);
            if (c == QLatin1Char('\n')) {
                push(Token::Kind::Newline, {}, m_i, m_i + 1);
                ++m_line;
                ++m_i;
                lineStart = true;
            } else if (isBlank(c) || c == QLatin1Char('\r')) {
                ++m_i;
            } else if (a == QLatin1Char('/') && ascii(peek(1)) == QLatin1Char('/')) {
                while (m_i < m_s.size() && m_s[m_i] != QLatin1Char('\n'))
                    ++m_i;
            } else if (a == QLatin1Char('/') && ascii(peek(1)) == QLatin1Char('*')) {
                blockComment();
            } else if (a.unicode() < 128 && a.isDigit()) {
                number();
            } else if (a.unicode() < 128 && (a.isLetter() || a == QLatin1Char('_'))) {
                word();
            } else if (a == QLatin1Char('"') || a == QLatin1Char('\'')) {
                quoted(a);
            } else if (qsizetype length = 0; !symbolAt(m_s, m_i, length).isEmpty()) {
                push(Token::Kind::Word, symbolAt(m_s, m_i, length), m_i, m_i + length);
                m_i += length;
            } else if (c.unicode() >= 128) {
                japanese();
            } else {
                fail(QStringLiteral("「%1」は使えない文字です").arg(c));
            }
        }
        push(Token::Kind::End, {}, m_i, m_i);
        return std::move(m_tokens);
    }

private:
    static bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }
    static QChar ascii(QChar c)
    {
        return c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E ? QChar(c.unicode() - 0xFEE0) : c;
    }
    QChar peek(qsizetype ahead) const { return m_i + ahead < m_s.size() ? m_s[m_i + ahead] : QChar(); }

    [[noreturn]] void fail(const QString &message) const { throw Error(m_isEntry ? 0 : m_line, message); }

    Token &push(Token::Kind kind, const QString &text, qsizetype start, qsizetype end)
    {
        Token t;
        t.kind = kind;
        t.text = text;
        t.line = m_isEntry ? 0 : m_line;
        t.indent = m_indent;
        t.start = int(start);
        t.end = int(end);
        m_tokens.push_back(t);
        return m_tokens.back();
    }

    void blockComment()
    {
        const int openedOn = m_line;
        int newlines = 0;
        qsizetype k = m_i + 2;
        for (; k + 1 < m_s.size(); ++k) {
            if (ascii(m_s[k]) == QLatin1Char('*') && ascii(m_s[k + 1]) == QLatin1Char('/'))
                break;
            newlines += m_s[k] == QLatin1Char('\n');
        }
        if (k + 1 >= m_s.size())
            fail(QStringLiteral("注釈の終わりの */ がありません"));
        // A comment spanning lines still ends the statement before it.
        if (newlines > 0)
            push(Token::Kind::Newline, {}, m_i, m_i);
        m_line = openedOn + newlines;
        m_i = k + 2;
    }

    void number()
    {
        const qsizetype start = m_i;
        QString digits;
        auto takeDigits = [&] {
            for (; m_i < m_s.size() && ascii(m_s[m_i]).unicode() < 128 && ascii(m_s[m_i]).isDigit(); ++m_i)
                digits += ascii(m_s[m_i]);
        };
        takeDigits();
        const QChar after = ascii(peek(1));
        if (m_i < m_s.size() && ascii(m_s[m_i]) == QLatin1Char('.') && after.unicode() < 128 && after.isDigit()) {
            digits += QLatin1Char('.');
            ++m_i;
            takeDigits();
            Token &t = push(Token::Kind::Real, digits, start, m_i);
            t.real = digits.toDouble();
            return;
        }
        bool ok = false;
        const qint64 value = digits.toLongLong(&ok);
        if (!ok)
            fail(QStringLiteral("整数 %1 は大きすぎます").arg(digits));
        push(Token::Kind::Integer, digits, start, m_i).integer = value;
    }

    void word()
    {
        const qsizetype start = m_i;
        QString text;
        for (; m_i < m_s.size(); ++m_i) {
            const QChar a = ascii(m_s[m_i]);
            if (a.unicode() >= 128 || !(a.isLetterOrNumber() || a == QLatin1Char('_')))
                break;
            text += a;
        }
        push(asciiKeywords.contains(text) ? Token::Kind::Word : Token::Kind::Name, text, start, m_i);
    }

    void quoted(QChar quote)
    {
        const qsizetype start = m_i++;
        QString contents;
        while (true) {
            if (m_i >= m_s.size() || m_s[m_i] == QLatin1Char('\n'))
                fail(quote == QLatin1Char('"') ? QStringLiteral("文字列の終わりの \" がありません")
                                               : QStringLiteral("文字の終わりの ' がありません"));
            if (ascii(m_s[m_i]) == quote)
                break;
            contents += m_s[m_i++];
        }
        ++m_i;
        if (quote == QLatin1Char('"')) {
            push(Token::Kind::Text, contents, start, m_i);
        } else {
            if (contents.size() != 1)
                fail(QStringLiteral("文字型の値は 1 文字です（'%1'）。文字列は \" で囲みます").arg(contents));
            push(Token::Kind::Character, contents, start, m_i);
        }
    }

    void japanese()
    {
        static const QStringList words = japaneseWords();
        const qsizetype runStart = m_i;
        qsizetype runEnd = m_i;
        for (qsizetype length = 0; runEnd < m_s.size() && m_s[runEnd].unicode() >= 128 && !isBlank(m_s[runEnd]) &&
                                   symbolAt(m_s, runEnd, length).isEmpty() && ascii(m_s[runEnd]) == m_s[runEnd];
             ++runEnd) {
        }
        if (runEnd == runStart)
            fail(QStringLiteral("「%1」は使えない文字です").arg(m_s[m_i]));
        const QStringView run = QStringView(m_s).mid(runStart, runEnd - runStart);
        for (qsizetype k = 0; k < run.size();) {
            const auto found =
                std::find_if(words.begin(), words.end(), [&](const QString &w) { return run.mid(k).startsWith(w); });
            if (found == words.end())
                fail(QStringLiteral("「%1」は読み取れません").arg(run.mid(k).toString()));
            push(Token::Kind::Word, *found, runStart + k, runStart + k + found->size());
            k += found->size();
        }
        m_i = runEnd;
    }

    const QString &m_s;
    bool m_isEntry;
    qsizetype m_i = 0;
    int m_line = 1;
    int m_indent = 0;
    std::vector<Token> m_tokens;
};

}  // namespace

std::vector<Token> Lexer::tokenize(const QString &source, bool isEntry)
{
    return Scanner(source, isEntry).run();
}

}  // namespace pseudo
