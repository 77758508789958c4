#include "db/CurrentSet.h"

#include "core/NumberText.h"
#include "db/Statements.h"

CurrentSet::CurrentSet(StudyDatabase &db, QObject *parent)
    : QObject(parent), qryQuestSelect(db, QStringLiteral("qryQuestSelect"), Statements::allQuestions, this)
{
    setObjectName(QStringLiteral("currentSet"));
}

void CurrentSet::setPosition(int position)
{
    m_position = position;
    emit positionChanged(m_position);
}

void CurrentSet::ReplaceSelectionQuery()
{
    qryQuestSelect.replaceStatement(QString());
}

void CurrentSet::StartNewSelection()
{
    emit selectionStarted(qryQuestSelect.recordCount());
    setPosition(1);
}

void CurrentSet::select(const QString &statement, const Bindings &bindings)
{
    ReplaceSelectionQuery();
    qryQuestSelect.replaceStatement(statement, bindings);
    qryQuestSelect.open();
    StartNewSelection();
}

void CurrentSet::ShowQuestionById(const QString &idText)
{
    ReplaceSelectionQuery();
    // An empty id fails here and leaves the set closed.
    qryQuestSelect.replaceStatement(Statements::questionById, {{QStringLiteral("id"), floatFromText(idText)}});
    qryQuestSelect.open();
    StartNewSelection();
    emit singleQuestionShown();
}
