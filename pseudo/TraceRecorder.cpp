#include "pseudo/TraceRecorder.h"

namespace pseudo {

namespace {

// A step shows this many elements of each array; a long array would make every step slow to
// record and no easier to read.
constexpr int shownElements = 100;

VariableView view(const QString &name, const Value &value)
{
    return {name, value.displayText(shownElements), false};
}

void markChanges(QList<VariableView> &now, const QList<VariableView> *before)
{
    for (VariableView &variable : now) {
        variable.changed = true;
        if (!before)
            continue;
        for (const VariableView &earlier : *before) {
            if (earlier.name == variable.name) {
                variable.changed = earlier.text != variable.text;
                break;
            }
        }
    }
}

}  // namespace

void TraceRecorder::stepped(const Machine &machine, int line)
{
    if (m_steps.size() >= m_capacity) {
        m_truncated = true;
        return;
    }
    const Step *previous = m_steps.isEmpty() ? nullptr : &m_steps.constLast();
    Step step;
    step.line = line;
    std::vector<qint64> frameIds;
    for (const Frame &frame : machine.frames()) {
        FrameView f;
        f.function = frame.procedure->name;
        for (size_t i = 0; i < frame.values.size(); ++i)
            if (frame.declared[i])
                f.variables.append(view(frame.procedure->locals[i].name, frame.values[i]));
        if (frame.self)
            for (size_t i = 0; i < frame.self->members.size(); ++i)
                f.variables.append(view(frame.self->shape->memberNames[qsizetype(i)], frame.self->members[i]));
        const QList<VariableView> *before = nullptr;
        for (size_t k = 0; previous && k < m_previousFrameIds.size(); ++k)
            if (m_previousFrameIds[k] == frame.id)
                before = &previous->stack[qsizetype(k)].variables;
        markChanges(f.variables, before);
        step.stack.append(f);
        frameIds.push_back(frame.id);
    }
    const auto &globals = machine.program().globals;
    for (size_t i = 0; i < globals.size(); ++i)
        if (machine.globalsDeclared()[i])
            step.globals.append(view(globals[i].name, machine.globals()[i]));
    markChanges(step.globals, previous ? &previous->globals : nullptr);
    step.output = machine.output();
    m_steps.append(std::move(step));
    m_previousFrameIds = std::move(frameIds);
}

}  // namespace pseudo
