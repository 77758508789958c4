#include "db/QuerySet.h"

QuerySet::QuerySet(StudyDatabase &db, const QString &objectName, const QString &statement, QObject *parent)
    : RowSet(parent), m_db(db), m_statement(statement)
{
    setObjectName(objectName);
}

void QuerySet::close()
{
    if (isOpen())
        clearRows();
}

void QuerySet::replaceStatement(const QString &statement, const Bindings &bindings)
{
    close();
    m_statement = statement;
    m_bindings = bindings;
}

void QuerySet::open()
{
    close();
    // Fetched in full: the count is exact and later writes do not leak into the open set.
    replaceRows(m_db.fetch(m_statement, m_bindings));
}

void QuerySet::issue(const QString &statement, const Bindings &bindings)
{
    replaceStatement(statement, bindings);
    open();
}
