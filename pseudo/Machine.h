#pragma once

// Runs a resolved program: the global declarations, then the call text. One machine makes one
// run and holds its whole state; steps, call depth and the cells made are counted against the
// limits, and an observer, if any, sees the state after each step.

#include "pseudo/Heap.h"
#include "pseudo/Results.h"
#include "pseudo/Syntax.h"

#include <deque>
#include <memory>
#include <vector>

namespace pseudo {

class Machine;

// Told of every step a machine takes, with the machine to read the state from.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void stepped(const Machine &machine, int line) = 0;
};

// One call under way.
struct Frame {
    const syntax::Procedure *procedure = nullptr;
    std::vector<Value> values;         // as procedure->locals
    std::vector<bool> declared;        // whether each slot's declaration has run yet
    std::shared_ptr<ObjectData> self;  // the object a constructor is building
    Value returned;
    qint64 id = 0;  // tells a new call from an earlier one of the same function
};

class Machine {
public:
    Machine(std::shared_ptr<const syntax::ProgramTree> program, const Limits &limits, StepObserver *observer = nullptr);

    RunResult run(const syntax::Entry &entry);

    const syntax::ProgramTree &program() const { return *m_program; }
    const std::deque<Frame> &frames() const { return m_frames; }
    const std::vector<Value> &globals() const { return m_globals; }
    const std::vector<bool> &globalsDeclared() const { return m_globalsDeclared; }
    const QStringList &output() const { return m_output; }

private:
    enum class Flow { Next, Return };

    Flow execute(const syntax::Block &block);
    Flow execute(const syntax::Stmt &s);
    Flow executeFor(const syntax::For &f, int line);
    void append(const syntax::Append &a, int line);
    void assign(const syntax::Expr &target, Value value, int line);

    Value evaluate(const syntax::Expr &e);
    Value operand(const syntax::Expr &e);
    Value binary(const syntax::Binary &b, int line);
    bool test(const syntax::Expr &condition, const QString &keyword);
    qint64 integer(const syntax::Expr &e, const QString &what);
    Value count(const syntax::Count &c, int line);
    Value call(const syntax::Call &c, int line);
    Value invoke(const syntax::Procedure &p, std::vector<Value> arguments, std::shared_ptr<ObjectData> self, int line);

    // The array and the 0-based position an Index expression names, checked against its length.
    std::pair<ArrayData *, size_t> element(const syntax::Index &index, const Value &array, int line);
    ObjectData &objectOf(const syntax::Expr &e, const QString &member);
    int memberIndex(const ObjectData &object, const QString &member, int line) const;

    Value &slot(const syntax::Slot &s);
    const Type &slotType(const syntax::Slot &s) const;
    void markDeclared(const syntax::Slot &s);

    void step(int line);
    void charge(qint64 cells, int line);

    std::shared_ptr<const syntax::ProgramTree> m_program;
    Limits m_limits;
    StepObserver *m_observer;
    std::shared_ptr<Heap> m_heap;
    std::deque<Frame> m_frames;
    std::vector<Value> m_globals;
    std::vector<bool> m_globalsDeclared;
    QStringList m_output;
    qint64 m_steps = 0;
    qint64 m_cells = 0;
    qint64 m_calls = 0;
    const char *m_stackBase = nullptr;
};

}  // namespace pseudo
