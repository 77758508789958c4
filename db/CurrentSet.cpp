#include "db/CurrentSet.h"

#include "core/NumberText.h"
#include "db/Columns.h"
#include "db/Statements.h"

#include <QSqlQuery>

CurrentSet::CurrentSet(StudyDatabase &db, QObject *parent)
    : QObject(parent), m_db(db), qryQuestSelect(db, QStringLiteral("qryQuestSelect"), Statements::allQuestions, this)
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

void CurrentSet::open()
{
    qryQuestSelect.open();
    noteStart(false);
}

void CurrentSet::select(const QString &statement, const Bindings &bindings)
{
    ReplaceSelectionQuery();
    qryQuestSelect.replaceStatement(statement, bindings);
    qryQuestSelect.open();
    noteStart(false);
    StartNewSelection();
}

void CurrentSet::ShowQuestionById(const QString &idText)
{
    ReplaceSelectionQuery();
    // An empty id fails here and leaves the set closed.
    qryQuestSelect.replaceStatement(Statements::questionById, {{QStringLiteral("id"), floatFromText(idText)}});
    qryQuestSelect.open();
    noteStart(true);
    StartNewSelection();
    emit singleQuestionShown();
}

void CurrentSet::noteStart(bool singleShown)
{
    m_singleShown = singleShown;
    QSqlQuery last = m_db.run(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM \"qorvex:qvrecord\""));
    m_startedAfter = last.next() ? last.value(0).toLongLong() : 0;
}

QList<qint64> CurrentSet::ids() const
{
    QList<qint64> ids;
    for (int row = 0; row < qryQuestSelect.recordCount(); ++row)
        ids << qryQuestSelect.value(row, Columns::id).toLongLong();
    return ids;
}
