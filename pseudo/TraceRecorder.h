#pragma once

#include "pseudo/Machine.h"
#include "pseudo/Results.h"

#include <vector>

namespace pseudo {

// Keeps a snapshot of the machine after each step, for a view that walks a run forwards and
// backwards. Every variable is kept as its display text with a flag for whether it changed
// since the step before, so the view needs no values and no comparing of its own.
class TraceRecorder : public StepObserver {
public:
    explicit TraceRecorder(int capacity) : m_capacity(capacity) {}

    void stepped(const Machine &machine, int line) override;

    QList<Step> takeSteps() { return std::move(m_steps); }
    bool truncated() const { return m_truncated; }

private:
    int m_capacity;
    bool m_truncated = false;
    QList<Step> m_steps;
    std::vector<qint64> m_previousFrameIds;  // of the last step's stack
};

}  // namespace pseudo
