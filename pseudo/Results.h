#pragma once

// What a run is allowed and what it hands back: plain data that the bank tool compares as texts
// and that a window shows step by step, with no part of the machine in it.

#include "pseudo/Error.h"
#include "pseudo/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace pseudo {

class Heap;

// Bounds on one run. A program with a wrong choice filled in often loops or recurses forever, or
// grows an array without end; each bound turns that into an error on the line that crossed it.
struct Limits {
    qint64 steps = 1'000'000;  // statements executed plus conditions evaluated
    int callDepth = 200;       // calls under way at once
    qint64 cells = 2'000'000;  // array elements and object members made, a cell per 64 characters of joined text
    int traceSteps = 20'000;   // steps a trace records before it stops recording
};

struct GlobalValue {
    QString name;
    Value value;
    QString text;  // value.displayText()
};

// What a run hands back, to be compared as texts.
struct RunResult {
    Value value;  // of the call; 未定義 for a procedure
    QString valueText;
    QStringList output;
    QList<GlobalValue> globals;  // in declaration order, as they ended
    qint64 steps = 0;
    std::shared_ptr<const Heap> storage;  // owns the arrays and objects that value and globals refer to
};

// A variable as a step shows it; `changed` when it is new or its text differs from the step before.
struct VariableView {
    QString name;
    QString text;
    bool changed = false;
};

struct FrameView {
    QString function;
    QList<VariableView> variables;  // parameters and locals in declaration order; a constructor's members follow
};

// The state right after a statement ran, or after an if, elseif, while or for condition was
// evaluated (on the condition's line).
struct Step {
    int line = 0;
    QList<FrameView> stack;  // innermost last
    QList<VariableView> globals;
    QStringList output;  // so far
};

struct Trace {
    QList<Step> steps;
    bool truncated = false;           // recording stopped at Limits::traceSteps; the run went on
    std::optional<RunResult> result;  // when the run finished
    std::optional<Error> error;       // when it did not; the steps lead up to it
};

}  // namespace pseudo
