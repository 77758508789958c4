#pragma once

#include "pseudo/Syntax.h"

#include <QString>
#include <memory>

namespace pseudo {

// Reads tokens into the syntax tree: the program's globals, classes and procedures, or the short
// text of a run. It checks the form only; names are bound afterwards by the Resolver.
class Parser {
public:
    static std::unique_ptr<syntax::ProgramTree> parseProgram(const QString &source);
    // Lines of assignments to globals, ending with a call. Errors carry line 0.
    static syntax::Entry parseEntry(const QString &source);
};

}  // namespace pseudo
