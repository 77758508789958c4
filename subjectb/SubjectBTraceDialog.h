#pragma once

#include "pseudo/Results.h"

#include <QDialog>
#include <memory>

namespace Ui {
class SubjectBTraceDialog;
}

// A program run one step at a time on the question's example call: the line it stands on, every
// variable and array with its value (changed ones in bold), what it has output so far; forwards,
// backwards, to either end or to any step on the slider.
class SubjectBTraceDialog : public QDialog {
    Q_OBJECT
public:
    SubjectBTraceDialog(const QString &program, const QString &call, QWidget *parent = nullptr);
    ~SubjectBTraceDialog() override;

    int stepCount() const { return int(m_trace.steps.size()); }
    int currentStep() const { return m_current; }
    void showStep(int index);

private:
    std::unique_ptr<Ui::SubjectBTraceDialog> ui;
    pseudo::Trace m_trace;
    int m_current = -1;
};
