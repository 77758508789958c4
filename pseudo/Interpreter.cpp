#include "pseudo/Interpreter.h"

#include "pseudo/Machine.h"
#include "pseudo/Parser.h"
#include "pseudo/Resolver.h"
#include "pseudo/TraceRecorder.h"

namespace pseudo {

namespace {

std::shared_ptr<const syntax::ProgramTree> readProgram(const QString &text)
{
    std::shared_ptr<syntax::ProgramTree> tree = Parser::parseProgram(text);
    Resolver::resolve(*tree);
    return tree;
}

syntax::Entry readEntry(const QString &text, const syntax::ProgramTree &program)
{
    syntax::Entry entry = Parser::parseEntry(text);
    Resolver::resolve(entry, program);
    return entry;
}

}  // namespace

Interpreter::Interpreter(const QString &program, const Limits &limits)
    : m_program(readProgram(program)), m_limits(limits)
{
}

RunResult Interpreter::run(const QString &call) const
{
    const syntax::Entry entry = readEntry(call, *m_program);
    return Machine(m_program, m_limits).run(entry);
}

Trace Interpreter::trace(const QString &call) const
{
    Trace trace;
    TraceRecorder recorder(m_limits.traceSteps);
    try {
        const syntax::Entry entry = readEntry(call, *m_program);
        trace.result = Machine(m_program, m_limits, &recorder).run(entry);
    } catch (const Error &error) {
        trace.error = error;
    }
    trace.steps = recorder.takeSteps();
    trace.truncated = recorder.truncated();
    return trace;
}

}  // namespace pseudo
