#pragma once

// The pseudo-language of the exam's 科目B, for the rest of the program: read a program once,
// then run calls against it or trace them step by step. Each run starts afresh, with the
// globals set by their declarations. README.md in this folder describes the language accepted.
//
//     pseudo::Interpreter fib(text);                 // throws pseudo::Error on a parse error
//     fib.run("fib(5)").valueText                     // "5"
//     sorter.run("data ← {3, 1, 2}\nsortArray(data)") // globals then hold data = {1, 2, 3}

#include "pseudo/Error.h"
#include "pseudo/Results.h"
#include "pseudo/Value.h"

#include <QString>
#include <memory>

namespace pseudo {

namespace syntax {
struct ProgramTree;
}

class Interpreter {
public:
    explicit Interpreter(const QString &program, const Limits &limits = {});

    // `call` is text in the notation: lines assigning to globals, then one call. Throws
    // pseudo::Error for a mistake in it or for a failure while running.
    RunResult run(const QString &call) const;
    // The same run, recorded. Never throws: a failure ends up in Trace::error.
    Trace trace(const QString &call) const;

private:
    std::shared_ptr<const syntax::ProgramTree> m_program;
    Limits m_limits;
};

}  // namespace pseudo
