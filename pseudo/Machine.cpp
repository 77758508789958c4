#include "pseudo/Machine.h"

#include "pseudo/Operators.h"

namespace pseudo {

using namespace syntax;

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

// Calls and the expressions between them recurse in C++. The call depth limit bounds the usual
// case; this bounds the stack a run may use however deeply each call nests its expressions,
// below the 8 MB a thread has on Linux.
constexpr std::ptrdiff_t stackBudget = 6 * 1024 * 1024;

[[noreturn]] void fail(int line, const QString &message)
{
    throw Error(line, message);
}

// The value as a place of `type` stores it, or nothing when it does not fit. Integers widen to
// reals and characters to strings; an array literal takes the type of the first place it is
// stored in, and from then on only a place of exactly that type may share it.
std::optional<Value> fit(const Value &value, const Type &type)
{
    if (value.isUndefined())
        return value;
    if (type.isArray()) {
        ArrayData *array = value.toArray();
        if (!array)
            return std::nullopt;
        const Type elementType = type.element();
        if (array->elementType)
            return *array->elementType == elementType ? std::optional(value) : std::nullopt;
        for (Value &element : array->elements) {
            const auto fitted = fit(element, elementType);
            if (!fitted)
                return std::nullopt;
            element = *fitted;
        }
        array->elementType = elementType;
        return value;
    }
    switch (type.base) {
    case Type::Base::Integer:
        if (value.kind() == Value::Kind::Integer)
            return value;
        break;
    case Type::Base::Real:
        if (value.isNumber())
            return Value::real(value.toReal());
        break;
    case Type::Base::Character:
        if (value.kind() == Value::Kind::Character)
            return value;
        break;
    case Type::Base::String:
        if (value.isText())
            return Value::string(value.toText());
        break;
    case Type::Base::Boolean:
        if (value.kind() == Value::Kind::Boolean)
            return value;
        break;
    case Type::Base::Class:
        if (value.kind() == Value::Kind::Object && value.toObject()->shape->name == type.className)
            return value;
        break;
    }
    return std::nullopt;
}

}  // namespace

Machine::Machine(std::shared_ptr<const ProgramTree> program, const Limits &limits, StepObserver *observer)
    : m_program(std::move(program)), m_limits(limits), m_observer(observer), m_heap(std::make_shared<Heap>())
{
}

RunResult Machine::run(const Entry &entry)
{
    m_stackBase = static_cast<const char *>(__builtin_frame_address(0));
    m_globals.assign(m_program->globals.size(), Value());
    m_globalsDeclared.assign(m_program->globals.size(), false);
    execute(m_program->globalDeclarations);
    Value value;
    for (const auto &s : entry.statements) {
        if (const auto *c = std::get_if<CallStatement>(&s->node))
            value = evaluate(*c->call);
        else
            execute(*s);
    }
    RunResult result;
    result.value = value;
    result.valueText = value.displayText();
    result.output = m_output;
    for (size_t i = 0; i < m_globals.size(); ++i)
        result.globals.append({m_program->globals[i].name, m_globals[i], m_globals[i].displayText()});
    result.steps = m_steps;
    result.storage = m_heap;
    return result;
}

// Statements ---------------------------------------------------------------------------------

Machine::Flow Machine::execute(const Block &block)
{
    for (const auto &s : block)
        if (execute(*s) == Flow::Return)
            return Flow::Return;
    return Flow::Next;
}

Machine::Flow Machine::execute(const Stmt &s)
{
    const int line = s.line;
    return std::visit(Overload{
                          [&](const Declaration &d) {
                              for (const Declarator &name : d.names) {
                                  Value value;
                                  if (name.initial) {
                                      const Value initial = evaluate(*name.initial);
                                      const auto fitted = fit(initial, d.type);
                                      if (!fitted)
                                          fail(line, QStringLiteral("%1の変数 %2 に %3 は入れられません")
                                                         .arg(d.type.name(), name.name, initial.description()));
                                      value = *fitted;
                                  }
                                  slot(name.slot) = value;
                                  markDeclared(name.slot);
                              }
                              step(line);
                              return Flow::Next;
                          },
                          [&](const Assignment &a) {
                              assign(*a.target, evaluate(*a.value), line);
                              step(line);
                              return Flow::Next;
                          },
                          [&](const Append &a) {
                              append(a, line);
                              step(line);
                              return Flow::Next;
                          },
                          [&](const Output &o) {
                              QStringList texts;
                              for (const auto &v : o.values)
                                  texts.append(evaluate(*v).outputText());
                              m_output.append(texts.join(QStringLiteral(", ")));
                              step(line);
                              return Flow::Next;
                          },
                          [&](const CallStatement &c) {
                              evaluate(*c.call);
                              step(line);
                              return Flow::Next;
                          },
                          [&](const If &i) {
                              for (size_t b = 0; b < i.branches.size(); ++b) {
                                  const Branch &branch = i.branches[b];
                                  const bool chosen =
                                      test(*branch.condition, b == 0 ? QStringLiteral("if") : QStringLiteral("elseif"));
                                  step(branch.line);
                                  if (chosen)
                                      return execute(branch.body);
                              }
                              return execute(i.otherwise);
                          },
                          [&](const While &w) {
                              while (true) {
                                  const bool again = test(*w.condition, QStringLiteral("while"));
                                  step(line);
                                  if (!again)
                                      return Flow::Next;
                                  if (execute(w.body) == Flow::Return)
                                      return Flow::Return;
                              }
                          },
                          [&](const DoWhile &d) {
                              while (true) {
                                  if (execute(d.body) == Flow::Return)
                                      return Flow::Return;
                                  const bool again = test(*d.condition, QStringLiteral("while"));
                                  step(d.conditionLine);
                                  if (!again)
                                      return Flow::Next;
                              }
                          },
                          [&](const For &f) { return executeFor(f, line); },
                          [&](const Return &r) {
                              Frame &frame = m_frames.back();
                              if (r.value) {
                                  const Value value = evaluate(*r.value);
                                  const Procedure &p = *frame.procedure;
                                  const auto fitted = fit(value, *p.returnType);
                                  if (!fitted)
                                      fail(line, QStringLiteral("関数 %1 の戻り値は%2です。%3 は返せません")
                                                     .arg(p.name, p.returnType->name(), value.description()));
                                  m_frames.back().returned = *fitted;
                              }
                              step(line);
                              return Flow::Return;
                          },
                      },
                      s.node);
}

// The end and the step are evaluated anew at each turn, as a while loop would.
Machine::Flow Machine::executeFor(const For &f, int line)
{
    assign(*f.variable, operand(*f.from), line);
    while (true) {
        const Value current = operand(*f.variable);
        const Value end = operand(*f.to);
        const int order = Operators::compare({current, f.variable->text}, {end, f.to->text},
                                             f.down ? QStringLiteral("≥") : QStringLiteral("≤"), line);
        step(line);
        if (f.down ? order < 0 : order > 0)
            return Flow::Next;
        if (execute(f.body) == Flow::Return)
            return Flow::Return;
        const Value increment = operand(*f.step);
        if (!increment.isNumber() || increment.toReal() <= 0)
            fail(line,
                 QStringLiteral("for の増分は正の数にします（%1 は %2）").arg(f.step->text, increment.description()));
        const Value next = Operators::binary(f.down ? BinaryOp::Subtract : BinaryOp::Add,
                                             {operand(*f.variable), f.variable->text}, {increment, f.step->text}, line);
        assign(*f.variable, next, line);
    }
}

void Machine::append(const Append &a, int line)
{
    const Value array = evaluate(*a.array);
    if (array.isUndefined())
        fail(line, QStringLiteral("%1 の値が未定義なので、末尾に追加できません").arg(a.array->text));
    ArrayData *data = array.toArray();
    if (!data)
        fail(line, QStringLiteral("%1 は配列ではないので、末尾に追加できません（%2）")
                       .arg(a.array->text, array.description()));
    Value value = evaluate(*a.value);
    if (data->elementType) {
        const auto fitted = fit(value, *data->elementType);
        if (!fitted)
            fail(line, QStringLiteral("%1 の要素は%2です。%3 は追加できません")
                           .arg(a.array->text, data->elementType->name(), value.description()));
        value = *fitted;
    }
    charge(1, line);
    data->elements.push_back(std::move(value));
}

void Machine::assign(const Expr &target, Value value, int line)
{
    if (const auto *name = std::get_if<Name>(&target.node)) {
        const Type &type = slotType(name->slot);
        const auto fitted = fit(value, type);
        if (!fitted)
            fail(
                line,
                QStringLiteral("%1の変数 %2 に %3 は入れられません").arg(type.name(), name->name, value.description()));
        slot(name->slot) = *fitted;
        markDeclared(name->slot);
    } else if (const auto *index = std::get_if<Index>(&target.node)) {
        const Value array = evaluate(*index->array);
        if (array.kind() == Value::Kind::String)
            fail(line, QStringLiteral("文字列 %1 の中の文字は書き換えられません").arg(index->array->text));
        const auto [data, position] = element(*index, array, line);
        if (data->elementType) {
            const auto fitted = fit(value, *data->elementType);
            if (!fitted)
                fail(line, QStringLiteral("%1 の要素は%2です。%3 は入れられません")
                               .arg(index->array->text, data->elementType->name(), value.description()));
            value = *fitted;
        }
        data->elements[position] = std::move(value);
    } else {
        const auto &member = std::get<Member>(target.node);
        ObjectData &object = objectOf(*member.object, member.name);
        const int i = memberIndex(object, member.name, line);
        const Type &type = object.shape->memberTypes[size_t(i)];
        const auto fitted = fit(value, type);
        if (!fitted)
            fail(line, QStringLiteral("メンバ %1 は%2です。%3 は入れられません")
                           .arg(member.name, type.name(), value.description()));
        object.members[size_t(i)] = *fitted;
    }
}

// Expressions --------------------------------------------------------------------------------

Value Machine::evaluate(const Expr &e)
{
    const int line = e.line;
    return std::visit(Overload{
                          [&](const Literal &l) { return l.value; },
                          [&](const Name &n) { return slot(n.slot); },
                          [&](const ArrayLiteral &a) {
                              charge(qint64(a.elements.size()) + 1, line);
                              std::vector<Value> elements;
                              elements.reserve(a.elements.size());
                              for (const auto &element : a.elements)
                                  elements.push_back(evaluate(*element));
                              return m_heap->newArray(std::move(elements));
                          },
                          [&](const RepeatedArray &r) {
                              const qint64 count = integer(*r.count, QStringLiteral("要素の個数"));
                              if (count < 0)
                                  fail(line, QStringLiteral("要素の個数 %1 は負の数です").arg(count));
                              charge(count + 1, line);
                              // Each element is evaluated anew, so that {3個の {}} holds three arrays, not one three
                              // times.
                              std::vector<Value> elements;
                              elements.reserve(size_t(count));
                              for (qint64 i = 0; i < count; ++i)
                                  elements.push_back(evaluate(*r.element));
                              return m_heap->newArray(std::move(elements));
                          },
                          [&](const Index &i) {
                              const Value base = evaluate(*i.array);
                              if (base.kind() == Value::Kind::String) {
                                  const QString text = base.toText();
                                  const qint64 n = integer(*i.number, QStringLiteral("文字の位置"));
                                  if (n < 1 || n > text.size())
                                      fail(line, QStringLiteral("文字列 %1 に %2 文字目はありません（%3）")
                                                     .arg(i.array->text)
                                                     .arg(n)
                                                     .arg(text.isEmpty() ? QStringLiteral("空の文字列です")
                                                                         : QStringLiteral("1〜%1").arg(text.size())));
                                  return Value::character(text[n - 1]);
                              }
                              const auto [data, position] = element(i, base, line);
                              return data->elements[position];
                          },
                          [&](const Member &m) {
                              ObjectData &object = objectOf(*m.object, m.name);
                              return object.members[size_t(memberIndex(object, m.name, line))];
                          },
                          [&](const Call &c) { return call(c, line); },
                          [&](const Unary &u) {
                              return Operators::unary(u.op, {operand(*u.operand), u.operand->text}, line);
                          },
                          [&](const Binary &b) { return binary(b, line); },
                          [&](const Count &c) { return count(c, line); },
                      },
                      e.node);
}

// A value an operation reads, which must not be 未定義.
Value Machine::operand(const Expr &e)
{
    Value v = evaluate(e);
    if (v.isUndefined())
        fail(e.line, QStringLiteral("%1 の値が未定義です").arg(e.text));
    return v;
}

Value Machine::binary(const Binary &b, int line)
{
    if (b.op == BinaryOp::And || b.op == BinaryOp::Or) {
        // Short circuit, so that "p ≠ 未定義 and p.val = x" is safe.
        const QString symbol = Operators::symbol(b.op);
        auto truth = [&](const Expr &side) {
            const Value v = operand(side);
            if (v.kind() != Value::Kind::Boolean)
                fail(line, QStringLiteral("%1 でつなぐのは論理型の値です（%2 は %3）")
                               .arg(symbol, side.text, v.description()));
            return v.toBoolean();
        };
        const bool left = truth(*b.left);
        if (left == (b.op == BinaryOp::Or))
            return Value::boolean(left);
        return Value::boolean(truth(*b.right));
    }
    if (b.op == BinaryOp::Equal || b.op == BinaryOp::NotEqual) {
        // Comparing with 未定義 is how a program asks whether a value is there.
        const Value left = evaluate(*b.left);
        const Value right = evaluate(*b.right);
        return Operators::binary(b.op, {left, b.left->text}, {right, b.right->text}, line);
    }
    const Value left = operand(*b.left);
    const Value right = operand(*b.right);
    Value result = Operators::binary(b.op, {left, b.left->text}, {right, b.right->text}, line);
    if (result.kind() == Value::Kind::String)
        charge((result.toText().size() + 63) / 64, line);
    return result;
}

bool Machine::test(const Expr &condition, const QString &keyword)
{
    const Value v = operand(condition);
    if (v.kind() != Value::Kind::Boolean)
        fail(condition.line, QStringLiteral("%1 の条件が論理型の値になっていません（%2 は %3）")
                                 .arg(keyword, condition.text, v.description()));
    return v.toBoolean();
}

qint64 Machine::integer(const Expr &e, const QString &what)
{
    const Value v = operand(e);
    if (v.kind() != Value::Kind::Integer)
        fail(e.line, QStringLiteral("%1は整数で書きます（%2 は %3）").arg(what, e.text, v.description()));
    return v.toInteger();
}

Value Machine::count(const Count &c, int line)
{
    const Value v = evaluate(*c.operand);
    if (v.isUndefined())
        fail(line, QStringLiteral("%1 の値が未定義なので、数を求められません").arg(c.operand->text));
    if (c.measure == Measure::Characters) {
        if (!v.isText())
            fail(line, QStringLiteral("「の文字数」は文字列に使います（%1 は %2。配列なら「の要素数」）")
                           .arg(c.operand->text, v.description()));
        return Value::integer(v.toText().size());
    }
    const ArrayData *array = v.toArray();
    if (!array) {
        const QString hint = v.isText() ? QStringLiteral("。文字列の長さは「の文字数」で求めます") : QString();
        fail(line, QStringLiteral("%1 は配列ではありません（%2%3）").arg(c.operand->text, v.description(), hint));
    }
    if (c.measure != Measure::Columns)
        return Value::integer(qint64(array->elements.size()));
    if (array->elements.empty())
        return Value::integer(0);
    const ArrayData *row = array->elements.front().toArray();
    if (!row)
        fail(line, QStringLiteral("%1 は配列の配列ではないので、列数はありません").arg(c.operand->text));
    return Value::integer(qint64(row->elements.size()));
}

Value Machine::call(const Call &c, int line)
{
    // Here rather than in invoke, so that members whose initial values make objects of their own
    // class are caught too.
    if (m_stackBase - static_cast<const char *>(__builtin_frame_address(0)) > stackBudget)
        fail(line, QStringLiteral("呼び出しと式の入れ子が深すぎて、これ以上実行できません"));
    std::vector<Value> arguments;
    arguments.reserve(c.arguments.size());
    for (const auto &argument : c.arguments)
        arguments.push_back(evaluate(*argument));
    if (!c.constructs)
        return invoke(*c.procedure, std::move(arguments), nullptr, line);

    const ClassDecl &k = *c.constructs;
    std::vector<Value> members(k.members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        if (!k.initials[i])
            continue;
        const Value initial = evaluate(*k.initials[i]);
        const auto fitted = fit(initial, k.members[i].type);
        if (!fitted)
            fail(k.members[i].line, QStringLiteral("メンバ %1 は%2です。%3 は入れられません")
                                        .arg(k.members[i].name, k.members[i].type.name(), initial.description()));
        members[i] = *fitted;
    }
    charge(qint64(members.size()) + 1, line);
    const Value object = m_heap->newObject(k.shape, std::move(members));
    if (c.procedure)
        invoke(*c.procedure, std::move(arguments), object.sharedObject(), line);
    return object;
}

Value Machine::invoke(const Procedure &p, std::vector<Value> arguments, std::shared_ptr<ObjectData> self, int line)
{
    if (qsizetype(m_frames.size()) >= m_limits.callDepth)
        fail(line, QStringLiteral("呼び出しの深さが上限の %1 に達しました（再帰が止まらないのかもしれません）")
                       .arg(m_limits.callDepth));
    Frame frame;
    frame.procedure = &p;
    frame.values.resize(p.locals.size());
    frame.declared.assign(p.locals.size(), false);
    frame.self = std::move(self);
    frame.id = ++m_calls;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const Variable &parameter = p.locals[i];
        const auto fitted = fit(arguments[i], parameter.type);
        if (!fitted)
            fail(line, QStringLiteral("%1 の引数 %2 は%3です。%4 は渡せません")
                           .arg(p.name, parameter.name, parameter.type.name(), arguments[i].description()));
        frame.values[i] = *fitted;
        frame.declared[i] = true;
    }
    m_frames.push_back(std::move(frame));
    if (execute(p.body) != Flow::Return && p.returnType)
        fail(p.line, QStringLiteral("関数 %1 が return で値を返さずに終わりました").arg(p.name));
    Value result = std::move(m_frames.back().returned);
    m_frames.pop_back();
    return result;
}

std::pair<ArrayData *, size_t> Machine::element(const Index &index, const Value &array, int line)
{
    const QString &name = index.array->text;
    if (array.isUndefined())
        fail(line, QStringLiteral("%1 の値が未定義なので、要素を参照できません").arg(name));
    ArrayData *data = array.toArray();
    if (!data)
        fail(line,
             QStringLiteral("%1 は配列ではないので、[ ] で要素を参照できません（%2）").arg(name, array.description()));
    const qint64 n = integer(*index.number, QStringLiteral("要素番号"));
    const qint64 size = qint64(data->elements.size());
    if (n < 1 || n > size)
        fail(line, QStringLiteral("配列 %1 の要素番号 %2 は範囲外です（%3）")
                       .arg(name)
                       .arg(n)
                       .arg(size == 0 ? QStringLiteral("要素がありません") : QStringLiteral("1〜%1").arg(size)));
    return {data, size_t(n - 1)};
}

ObjectData &Machine::objectOf(const Expr &e, const QString &member)
{
    const Value v = evaluate(e);
    if (v.isUndefined())
        fail(e.line, QStringLiteral("%1 の値が未定義なので、メンバ %2 を参照できません").arg(e.text, member));
    ObjectData *object = v.toObject();
    if (!object)
        fail(e.line, QStringLiteral("%1 はオブジェクトではないので、メンバ %2 はありません（%3）")
                         .arg(e.text, member, v.description()));
    return *object;
}

int Machine::memberIndex(const ObjectData &object, const QString &member, int line) const
{
    const int i = int(object.shape->memberNames.indexOf(member));
    if (i < 0)
        fail(line, QStringLiteral("%1 にメンバ %2 はありません").arg(object.shape->name, member));
    return i;
}

// State -------------------------------------------------------------------------------------

Value &Machine::slot(const Slot &s)
{
    switch (s.scope) {
    case Slot::Scope::Local:
        return m_frames.back().values[size_t(s.index)];
    case Slot::Scope::Member:
        return m_frames.back().self->members[size_t(s.index)];
    case Slot::Scope::Global:
        break;
    }
    return m_globals[size_t(s.index)];
}

const Type &Machine::slotType(const Slot &s) const
{
    switch (s.scope) {
    case Slot::Scope::Local:
        return m_frames.back().procedure->locals[size_t(s.index)].type;
    case Slot::Scope::Member:
        return m_frames.back().self->shape->memberTypes[size_t(s.index)];
    case Slot::Scope::Global:
        break;
    }
    return m_program->globals[size_t(s.index)].type;
}

void Machine::markDeclared(const Slot &s)
{
    if (s.scope == Slot::Scope::Local)
        m_frames.back().declared[size_t(s.index)] = true;
    else if (s.scope == Slot::Scope::Global)
        m_globalsDeclared[size_t(s.index)] = true;
}

void Machine::step(int line)
{
    if (line <= 0)
        return;  // the call text is not part of the program
    if (++m_steps > m_limits.steps)
        fail(line,
             QStringLiteral("実行した文の数が上限の %1 に達しました（無限ループになっていないか確かめてください）")
                 .arg(m_limits.steps));
    if (m_observer)
        m_observer->stepped(*this, line);
}

void Machine::charge(qint64 cells, int line)
{
    m_cells += cells;
    if (m_cells > m_limits.cells)
        fail(line, QStringLiteral("作った配列の要素などの数が上限の %1 "
                                  "を超えました（配列が際限なく大きくなっていないか確かめてください）")
                       .arg(m_limits.cells));
}

}  // namespace pseudo
