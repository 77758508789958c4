#pragma once

#include "pseudo/Syntax.h"
#include "pseudo/Value.h"

namespace pseudo {

// What the operators mean on values: integer arithmetic that reports overflow instead of
// wrapping, ÷ and mod on integers truncating toward zero, real arithmetic, joining text with +,
// and the comparisons. An operand is given with its text, which errors quote. `and`, `or` and
// the check for 未定義 operands are the machine's, which sees the expressions.
class Operators {
public:
    struct Operand {
        const Value &value;
        const QString &text;
    };

    static Value unary(syntax::UnaryOp op, const Operand &operand, int line);
    static Value binary(syntax::BinaryOp op, const Operand &left, const Operand &right, int line);
    static bool equal(const Operand &left, const Operand &right, int line);
    // Negative, zero or positive; numbers with numbers, characters and strings with each other.
    static int compare(const Operand &left, const Operand &right, const QString &symbol, int line);
    static QString symbol(syntax::BinaryOp op);
};

}  // namespace pseudo
