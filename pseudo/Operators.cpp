#include "pseudo/Operators.h"

#include "pseudo/Error.h"

#include <cmath>
#include <limits>

namespace pseudo {

using syntax::BinaryOp;
using syntax::UnaryOp;

namespace {

// Long enough for any string an exam program builds; a doubling loop stops here with an error.
constexpr qsizetype stringLengthLimit = 100000;

[[noreturn]] void fail(int line, const QString &message)
{
    throw Error(line, message);
}

[[noreturn]] void mismatch(const QString &symbol, const Operators::Operand &l, const Operators::Operand &r, int line)
{
    fail(line,
         QStringLiteral("%1 は %2 と %3 には使えません").arg(symbol, l.value.description(), r.value.description()));
}

Value checkedReal(double v, int line)
{
    if (!std::isfinite(v))
        fail(line, QStringLiteral("実数の計算結果が扱える範囲を超えました"));
    return Value::real(v);
}

Value integerResult(bool overflowed, qint64 v, int line)
{
    if (overflowed)
        fail(line, QStringLiteral("整数の計算結果が扱える範囲を超えました"));
    return Value::integer(v);
}

bool isZero(const Value &v)
{
    return v.kind() == Value::Kind::Integer ? v.toInteger() == 0 : v.toReal() == 0.0;
}

}  // namespace

QString Operators::symbol(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Add:
        return QStringLiteral("+");
    case BinaryOp::Subtract:
        return QStringLiteral("−");
    case BinaryOp::Multiply:
        return QStringLiteral("×");
    case BinaryOp::Divide:
        return QStringLiteral("÷");
    case BinaryOp::Modulo:
        return QStringLiteral("mod");
    case BinaryOp::Equal:
        return QStringLiteral("=");
    case BinaryOp::NotEqual:
        return QStringLiteral("≠");
    case BinaryOp::Less:
        return QStringLiteral("<");
    case BinaryOp::LessEqual:
        return QStringLiteral("≤");
    case BinaryOp::Greater:
        return QStringLiteral(">");
    case BinaryOp::GreaterEqual:
        return QStringLiteral("≥");
    case BinaryOp::And:
        return QStringLiteral("and");
    case BinaryOp::Or:
        return QStringLiteral("or");
    }
    return {};
}

Value Operators::unary(UnaryOp op, const Operand &operand, int line)
{
    const Value &v = operand.value;
    if (op == UnaryOp::Not) {
        if (v.kind() != Value::Kind::Boolean)
            fail(line, QStringLiteral("not は論理型の値にだけ使えます（%1 は %2）").arg(operand.text, v.description()));
        return Value::boolean(!v.toBoolean());
    }
    const QString sign = op == UnaryOp::Plus ? QStringLiteral("+") : QStringLiteral("−");
    if (!v.isNumber())
        fail(line,
             QStringLiteral("符号 %1 は数にだけ付けられます（%2 は %3）").arg(sign, operand.text, v.description()));
    if (op == UnaryOp::Plus)
        return v;
    if (v.kind() == Value::Kind::Real)
        return Value::real(-v.toReal());
    return integerResult(v.toInteger() == std::numeric_limits<qint64>::min(), -v.toInteger(), line);
}

Value Operators::binary(BinaryOp op, const Operand &left, const Operand &right, int line)
{
    const Value &l = left.value;
    const Value &r = right.value;
    switch (op) {
    case BinaryOp::Equal:
        return Value::boolean(equal(left, right, line));
    case BinaryOp::NotEqual:
        return Value::boolean(!equal(left, right, line));
    case BinaryOp::Less:
        return Value::boolean(compare(left, right, symbol(op), line) < 0);
    case BinaryOp::LessEqual:
        return Value::boolean(compare(left, right, symbol(op), line) <= 0);
    case BinaryOp::Greater:
        return Value::boolean(compare(left, right, symbol(op), line) > 0);
    case BinaryOp::GreaterEqual:
        return Value::boolean(compare(left, right, symbol(op), line) >= 0);
    case BinaryOp::And:
    case BinaryOp::Or:
        break;  // the machine's, for their short circuit
    default:
        break;
    }

    if (op == BinaryOp::Add && l.isText() && r.isText()) {
        if (l.toText().size() + r.toText().size() > stringLengthLimit)
            fail(line, QStringLiteral("文字列が長くなりすぎました（%1 文字まで）").arg(stringLengthLimit));
        return Value::string(l.toText() + r.toText());
    }
    if (!l.isNumber() || !r.isNumber())
        mismatch(symbol(op), left, right, line);
    if ((op == BinaryOp::Divide || op == BinaryOp::Modulo) && isZero(r)) {
        const bool written = right.text.trimmed() == QLatin1String("0");
        fail(line, written ? QStringLiteral("0 で割ることはできません")
                           : QStringLiteral("0 で割ることはできません（%1 が 0 です）").arg(right.text));
    }

    if (l.kind() == Value::Kind::Integer && r.kind() == Value::Kind::Integer) {
        const qint64 a = l.toInteger();
        const qint64 b = r.toInteger();
        qint64 result = 0;
        bool overflowed = false;
        switch (op) {
        case BinaryOp::Add:
            overflowed = __builtin_add_overflow(a, b, &result);
            break;
        case BinaryOp::Subtract:
            overflowed = __builtin_sub_overflow(a, b, &result);
            break;
        case BinaryOp::Multiply:
            overflowed = __builtin_mul_overflow(a, b, &result);
            break;
        // C++ truncates toward zero, which gives a = (a ÷ b) × b + a mod b. Dividing the least
        // integer by -1 is the one quotient that does not fit.
        case BinaryOp::Divide:
            overflowed = a == std::numeric_limits<qint64>::min() && b == -1;
            result = overflowed ? 0 : a / b;
            break;
        case BinaryOp::Modulo:
            result = b == -1 ? 0 : a % b;
            break;
        default:
            break;
        }
        return integerResult(overflowed, result, line);
    }
    if (op == BinaryOp::Modulo)
        fail(line, QStringLiteral("mod は整数どうしにだけ使えます（%1 と %2）").arg(l.description(), r.description()));
    const double a = l.toReal();
    const double b = r.toReal();
    switch (op) {
    case BinaryOp::Add:
        return checkedReal(a + b, line);
    case BinaryOp::Subtract:
        return checkedReal(a - b, line);
    case BinaryOp::Multiply:
        return checkedReal(a * b, line);
    case BinaryOp::Divide:
        return checkedReal(a / b, line);
    default:
        break;
    }
    mismatch(symbol(op), left, right, line);
}

bool Operators::equal(const Operand &left, const Operand &right, int line)
{
    const Value &l = left.value;
    const Value &r = right.value;
    if (l.isUndefined() || r.isUndefined())
        return l.isUndefined() && r.isUndefined();
    if (l.isNumber() && r.isNumber())
        return l.kind() == Value::Kind::Integer && r.kind() == Value::Kind::Integer ? l.toInteger() == r.toInteger()
                                                                                    : l.toReal() == r.toReal();
    if (l.isText() && r.isText())
        return l.toText() == r.toText();
    if (l.kind() == Value::Kind::Boolean && r.kind() == Value::Kind::Boolean)
        return l.toBoolean() == r.toBoolean();
    // Arrays and objects are the same when they are one and the same.
    if (l.kind() == Value::Kind::Array && r.kind() == Value::Kind::Array)
        return l.toArray() == r.toArray();
    if (l.kind() == Value::Kind::Object && r.kind() == Value::Kind::Object)
        return l.toObject() == r.toObject();
    mismatch(QStringLiteral("="), left, right, line);
}

int Operators::compare(const Operand &left, const Operand &right, const QString &symbol, int line)
{
    const Value &l = left.value;
    const Value &r = right.value;
    if (l.kind() == Value::Kind::Integer && r.kind() == Value::Kind::Integer)
        return l.toInteger() < r.toInteger() ? -1 : l.toInteger() > r.toInteger();
    if (l.isNumber() && r.isNumber())
        return l.toReal() < r.toReal() ? -1 : l.toReal() > r.toReal();
    if (l.isText() && r.isText())
        return l.toText().compare(r.toText());
    mismatch(symbol, left, right, line);
}

}  // namespace pseudo
