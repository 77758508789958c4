#include "pseudo/Resolver.h"

#include "pseudo/Error.h"

namespace pseudo {

using namespace syntax;

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

class Binder {
public:
    explicit Binder(const ProgramTree &program) : m_program(program) {}

    void bindProgram(ProgramTree &tree)
    {
        for (auto &c : tree.classes)
            shapeClass(*c);
        for (auto &p : tree.procedures) {
            if (const int line = declaredLine(p->name); line != p->line)
                throw Error(p->line, QStringLiteral("%1 は %2行目で既に宣言されています").arg(p->name).arg(line));
        }
        // Globals first, so that procedures written above them can use them.
        for (auto &s : tree.globalDeclarations) {
            auto &d = std::get<Declaration>(s->node);
            checkType(d.type, s->line);
            for (Declarator &name : d.names) {
                for (const Variable &g : tree.globals)
                    if (g.name == name.name)
                        throw Error(
                            s->line,
                            QStringLiteral("大域変数 %1 は %2行目で既に宣言されています").arg(name.name).arg(g.line));
                name.slot = {Slot::Scope::Global, int(tree.globals.size())};
                tree.globals.push_back({name.name, d.type, s->line});
            }
        }
        for (auto &s : tree.globalDeclarations)
            for (Declarator &name : std::get<Declaration>(s->node).names)
                if (name.initial)
                    expression(*name.initial);
        for (auto &c : tree.classes) {
            for (auto &initial : c->initials)
                if (initial)
                    expression(*initial);
            if (c->constructor)
                procedure(*c->constructor);
        }
        for (auto &p : tree.procedures)
            procedure(*p);
    }

    void bindEntry(Entry &entry)
    {
        for (auto &s : entry.statements)
            statement(*s);
    }

private:
    [[noreturn]] static void fail(int line, const QString &message) { throw Error(line, message); }

    const Procedure *findProcedure(const QString &name) const
    {
        for (const auto &p : m_program.procedures)
            if (p->name == name)
                return p.get();
        return nullptr;
    }
    const ClassDecl *findClass(const QString &name) const
    {
        for (const auto &c : m_program.classes)
            if (c->name == name)
                return c.get();
        return nullptr;
    }
    // The line of the first class or procedure with this name.
    int declaredLine(const QString &name) const
    {
        int line = 0;
        for (const auto &c : m_program.classes)
            if (c->name == name && line == 0)
                line = c->line;
        for (const auto &p : m_program.procedures)
            if (p->name == name && (line == 0 || p->line < line))
                line = p->line;
        return line;
    }

    void checkType(const Type &type, int line) const
    {
        if (type.base == Type::Base::Class && !findClass(type.className))
            fail(line, QStringLiteral("型 %1 は定義されていません").arg(type.className));
    }

    void shapeClass(ClassDecl &c)
    {
        if (const int line = declaredLine(c.name); line != c.line)
            fail(c.line, QStringLiteral("%1 は %2行目で既に宣言されています").arg(c.name).arg(line));
        auto shape = std::make_shared<ClassShape>();
        shape->name = c.name;
        for (const Variable &m : c.members) {
            checkType(m.type, m.line);
            if (shape->memberNames.contains(m.name))
                fail(m.line, QStringLiteral("メンバ変数 %1 は既に宣言されています").arg(m.name));
            shape->memberNames.append(m.name);
            shape->memberTypes.push_back(m.type);
        }
        c.shape = shape;
    }

    void procedure(Procedure &p)
    {
        m_procedure = &p;
        p.locals.clear();
        if (p.returnType)
            checkType(*p.returnType, p.line);
        for (const Parameter &parameter : p.parameters) {
            checkType(parameter.type, p.line);
            declareLocal(parameter.name, parameter.type, p.line, QStringLiteral("引数"));
        }
        block(p.body);
        m_procedure = nullptr;
    }

    void declareLocal(const QString &name, const Type &type, int line, const QString &what)
    {
        for (const Variable &v : m_procedure->locals)
            if (v.name == name)
                fail(line, QStringLiteral("%1 %2 は %3行目で既に宣言されています").arg(what, name).arg(v.line));
        if (m_procedure->owner && m_procedure->owner->shape->memberNames.contains(name))
            fail(line, QStringLiteral("%1 %2 はメンバ変数と同じ名前です。別の名前にします").arg(what, name));
        m_procedure->locals.push_back({name, type, line});
    }

    void block(Block &statements)
    {
        for (auto &s : statements)
            statement(*s);
    }

    void statement(Stmt &s)
    {
        std::visit(Overload{
                       [&](Declaration &d) {
                           checkType(d.type, s.line);
                           for (Declarator &name : d.names) {
                               if (name.initial)
                                   expression(*name.initial);
                               declareLocal(name.name, d.type, s.line, QStringLiteral("変数"));
                               name.slot = {Slot::Scope::Local, int(m_procedure->locals.size()) - 1};
                           }
                       },
                       [&](Assignment &a) {
                           expression(*a.target);
                           expression(*a.value);
                       },
                       [&](Append &a) {
                           expression(*a.array);
                           expression(*a.value);
                       },
                       [&](Output &o) {
                           for (auto &v : o.values)
                               expression(*v);
                       },
                       [&](CallStatement &c) { expression(*c.call, false); },
                       [&](If &i) {
                           for (Branch &b : i.branches) {
                               expression(*b.condition);
                               block(b.body);
                           }
                           block(i.otherwise);
                       },
                       [&](While &w) {
                           expression(*w.condition);
                           block(w.body);
                       },
                       [&](DoWhile &d) {
                           block(d.body);
                           expression(*d.condition);
                       },
                       [&](For &f) {
                           expression(*f.variable);
                           expression(*f.from);
                           expression(*f.to);
                           expression(*f.step);
                           block(f.body);
                       },
                       [&](Return &r) { returnStatement(r, s.line); },
                   },
                   s.node);
    }

    void returnStatement(Return &r, int line)
    {
        const Procedure &p = *m_procedure;
        if (p.returnType && !r.value)
            fail(line, QStringLiteral("関数 %1 の return には戻り値が必要です").arg(p.name));
        if (!p.returnType && r.value)
            fail(line, QStringLiteral("%1 は値を返さないので、return に値は書けません").arg(p.name));
        if (r.value)
            expression(*r.value);
    }

    void expression(Expr &e, bool valueWanted = true)
    {
        std::visit(Overload{
                       [&](Literal &) {},
                       [&](Name &n) { n.slot = lookUp(n.name, e.line); },
                       [&](ArrayLiteral &a) {
                           for (auto &element : a.elements)
                               expression(*element);
                       },
                       [&](RepeatedArray &r) {
                           expression(*r.count);
                           expression(*r.element);
                       },
                       [&](Index &i) {
                           expression(*i.array);
                           expression(*i.number);
                       },
                       [&](Member &m) { expression(*m.object); },
                       [&](Call &c) { call(c, e.line, valueWanted); },
                       [&](Unary &u) { expression(*u.operand); },
                       [&](Binary &b) {
                           expression(*b.left);
                           expression(*b.right);
                       },
                       [&](Count &c) { expression(*c.operand); },
                   },
                   e.node);
    }

    Slot lookUp(const QString &name, int line) const
    {
        if (m_procedure) {
            for (size_t i = 0; i < m_procedure->locals.size(); ++i)
                if (m_procedure->locals[i].name == name)
                    return {Slot::Scope::Local, int(i)};
            if (m_procedure->owner) {
                const int member = int(m_procedure->owner->shape->memberNames.indexOf(name));
                if (member >= 0)
                    return {Slot::Scope::Member, member};
            }
        }
        for (size_t i = 0; i < m_program.globals.size(); ++i)
            if (m_program.globals[i].name == name)
                return {Slot::Scope::Global, int(i)};
        fail(line, QStringLiteral("変数 %1 は宣言されていません").arg(name));
    }

    void call(Call &c, int line, bool valueWanted)
    {
        size_t parameters = 0;
        if (const Procedure *p = findProcedure(c.name)) {
            if (valueWanted && !p->returnType)
                fail(line, QStringLiteral("手続 %1 は値を返さないので、式の中では使えません").arg(c.name));
            c.procedure = p;
            parameters = p->parameters.size();
        } else if (const ClassDecl *k = findClass(c.name)) {
            c.constructs = k;
            c.procedure = k->constructor.get();
            parameters = c.procedure ? c.procedure->parameters.size() : 0;
        } else {
            fail(line, QStringLiteral("関数・手続 %1 は定義されていません").arg(c.name));
        }
        if (c.arguments.size() != parameters)
            fail(line, QStringLiteral("%1 の引数は %2 個です（%3 個書かれています）")
                           .arg(c.name)
                           .arg(parameters)
                           .arg(c.arguments.size()));
        for (auto &argument : c.arguments)
            expression(*argument);
    }

    const ProgramTree &m_program;
    Procedure *m_procedure = nullptr;  // none for globals, member values and call texts
};

}  // namespace

void Resolver::resolve(ProgramTree &program)
{
    Binder(program).bindProgram(program);
}

void Resolver::resolve(Entry &entry, const ProgramTree &program)
{
    Binder(program).bindEntry(entry);
}

}  // namespace pseudo
