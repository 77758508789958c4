#pragma once

#include "pseudo/Syntax.h"

namespace pseudo {

// Binds every name to its place (a local, a member in a constructor, or a global) and every call
// to its procedure or class, before anything runs. What can be told from the text alone is
// reported here: an undeclared variable, an unknown function, a wrong number of arguments, a
// procedure used for a value, a return that does not fit its procedure.
class Resolver {
public:
    static void resolve(syntax::ProgramTree &program);
    // Names in a call text refer to the program's globals.
    static void resolve(syntax::Entry &entry, const syntax::ProgramTree &program);
};

}  // namespace pseudo
