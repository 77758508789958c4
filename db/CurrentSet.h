#pragma once

#include "db/QuerySet.h"

#include <QObject>

// The current question set: qryQuestSelect, whose cursor is the current question, and the
// position counter that the navigation buttons keep. Every selection replaces the set through here.
class CurrentSet : public QObject {
    Q_OBJECT
public:
    CurrentSet(StudyDatabase &db, QObject *parent = nullptr);

    QuerySet &questions() { return qryQuestSelect; }
    const QuerySet &questions() const { return qryQuestSelect; }

    int position() const { return m_position; }
    void setPosition(int position);

    void ReplaceSelectionQuery();
    void StartNewSelection();
    // The set as start-up opens it: the whole bank.
    void open();
    // Replaces the set with one statement, opens it and starts it. When the statement fails, the set
    // stays closed with that statement and no new selection starts.
    void select(const QString &statement, const Bindings &bindings = {});
    void ShowQuestionById(const QString &idText);

    // The ids of the set's questions, in its order.
    QList<qint64> ids() const;
    // The last history row written before the set was started: answers after it belong to the set.
    qint64 startedAfterHistoryRow() const { return m_startedAfter; }
    // A set of one question shown by id, not one the learner works through.
    bool isSingleQuestionShown() const { return m_singleShown; }

signals:
    void selectionStarted(int recordCount);
    void singleQuestionShown();
    void positionChanged(int position);

private:
    void noteStart(bool singleShown);

    StudyDatabase &m_db;
    QuerySet qryQuestSelect;
    int m_position = 1;
    qint64 m_startedAfter = 0;
    bool m_singleShown = false;
};
