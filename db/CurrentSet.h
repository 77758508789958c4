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
    // Replaces the set with one statement, opens it and starts it. When the statement fails, the set
    // stays closed with that statement and no new selection starts.
    void select(const QString &statement, const Bindings &bindings = {});
    void ShowQuestionById(const QString &idText);

signals:
    void selectionStarted(int recordCount);
    void singleQuestionShown();
    void positionChanged(int position);

private:
    QuerySet qryQuestSelect;
    int m_position = 1;
};
