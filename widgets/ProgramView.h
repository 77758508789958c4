#pragma once

#include <QPlainTextEdit>

// A program as the exam prints it: a monospace face, line numbers in a margin, and optionally one
// line marked as the one a trace stands on.
class ProgramView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ProgramView(QWidget *parent = nullptr);

    void setProgram(const QString &text);
    // 0: no line marked. The marked line is scrolled into view.
    void markLine(int line);
    int markedLine() const { return m_marked; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Margin;
    int marginWidth() const;
    void paintMargin(QPaintEvent *event);

    Margin *m_margin;
    int m_marked = 0;
};
