#pragma once

// Cuts a program into tokens. Lines matter (one statement a line), so line ends are tokens.
// Full-width letters, digits and signs, which a Japanese input method types readily, read as
// their ASCII forms; Japanese words such as の要素数 or ずつ増やす are split into their parts
// whether or not they are spaced apart.

#include <QString>
#include <vector>

namespace pseudo {

struct Token {
    enum class Kind { Word, Name, Integer, Real, Text, Character, Newline, End };

    Kind kind = Kind::End;
    QString text;  // a word in its one written form (≦ and <= become ≤), a name, or a literal's contents
    int line = 0;
    int indent = 0;  // width of the line's leading white space
    int start = 0;   // offsets in the source, to quote an expression as written
    int end = 0;
    qint64 integer = 0;
    double real = 0;
};

class Lexer {
public:
    // Tokens of `source`, ending with an End token. Errors carry line 0 when `isEntry`.
    static std::vector<Token> tokenize(const QString &source, bool isEntry);
};

}  // namespace pseudo
