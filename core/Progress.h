#pragma once

#include <QtGlobal>

// Long work says how far it is, so that a window can show it and stay painted; the answer says
// whether to go on, where the work can be stopped at all.
class Progress {
public:
    virtual ~Progress() = default;
    // done of total; a total of 0 means the amount is not known. False once the user asked to stop.
    virtual bool advance(qint64 done, qint64 total) = 0;
};

// Work that nobody watches.
class SilentProgress : public Progress {
public:
    bool advance(qint64, qint64) override { return true; }
};
