#pragma once

#include "db/RowSet.h"
#include "db/StudyDatabase.h"

// A select statement component: its text, its bound values and, once opened, a snapshot of its rows.
class QuerySet : public RowSet {
    Q_OBJECT
public:
    QuerySet(StudyDatabase &db, const QString &objectName, const QString &statement, QObject *parent = nullptr);

    const QString &statement() const { return m_statement; }
    void close();
    // Closes the set and gives it a new statement; open() runs it.
    void replaceStatement(const QString &statement, const Bindings &bindings = {});
    void open();
    // The usual way to issue a statement: close, replace, open.
    void issue(const QString &statement, const Bindings &bindings = {});

private:
    StudyDatabase &m_db;
    QString m_statement;
    Bindings m_bindings;
};
