// The study database: opening its file, and the meaning of the statement constructs the program uses.

#include "core/AppError.h"
#include "db/QuerySet.h"
#include "db/Schema.h"
#include "db/SelectionStatements.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"
#include "tests/support/StudyFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

class TestDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<StudyDatabase> m_db;

    QVariant scalar(const QString &statement, const Bindings &bindings = {})
    {
        QSqlQuery q = m_db->run(statement, bindings);
        return q.next() ? q.value(0) : QVariant();
    }

    static QVariant scalarOf(StudyDatabase &db, const QString &statement)
    {
        QSqlQuery q = db.run(statement);
        return q.next() ? q.value(0) : QVariant();
    }

    void answer(qint64 id, int mis, const QString &date = QStringLiteral("2026-12-13"))
    {
        m_db->execute(QStringLiteral("INSERT INTO \"qorvex:qvrecord\" (ID, MIS, STUDY_DATE) VALUES (:id, :mis, :d)"),
                      {{QStringLiteral("id"), id}, {QStringLiteral("mis"), mis}, {QStringLiteral("d"), date}});
    }

private slots:
    void init()
    {
        m_db = std::make_unique<StudyDatabase>();
        const QString path = m_dir.filePath(QStringLiteral("t%1.nx1").arg(QDateTime::currentMSecsSinceEpoch()));
        m_db->open(path, StudyDatabase::OpenMode::CreateIfMissing);
        Schema::create(*m_db);
    }

    void missingFileIsAnErrorAndIsNotCreated()
    {
        const QString path = m_dir.filePath(QStringLiteral("missing/Qorvex.nx1"));
        StudyDatabase db;
        try {
            db.open(path);
            QFAIL("opened a missing file");
        } catch (const AppError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!db.isOpen());
    }

    void fileThatIsNotADatabaseIsAnError()
    {
        const QString path = m_dir.filePath(QStringLiteral("garbage.nx1"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        StudyDatabase db;
        QVERIFY_THROWS_EXCEPTION(AppError, db.open(path));
        QCOMPARE(QFile(path).size(), 4096);
    }

    void folderNameWithUriCharactersOpensThatFile()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("a dir #1?x=y"));
        const QString path = m_dir.filePath(QStringLiteral("a dir #1?x=y/Qorvex.nx1"));
        {
            StudyDatabase db;
            db.open(path, StudyDatabase::OpenMode::CreateIfMissing);
            Schema::create(db);
        }
        StudyDatabase db;
        db.open(path);
        QCOMPARE(db.run(QStringLiteral("SELECT count(*) FROM Qorvex")).next(), true);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("Qorvex")).size(), 0);
    }

    void journalIsWalWithFullSync()
    {
        QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    }

    void rateIsARealDivision_data()
    {
        QTest::addColumn<QList<int>>("mis");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qlonglong>("rounded");
        QTest::newRow("4 wrong of 5") << QList<int>{1, 1, 1, 1, 0} << 19.999999999999996 << 20LL;
        QTest::newRow("1 wrong of 3") << QList<int>{1, 0, 0} << 66.66666666666667 << 67LL;
        QTest::newRow("all right") << QList<int>{0, 0} << 100.0 << 100LL;
    }
    void rateIsARealDivision()
    {
        QFETCH(QList<int>, mis);
        QFETCH(double, rate);
        QFETCH(qlonglong, rounded);
        for (int m : mis)
            answer(7, m);
        QSqlQuery q =
            m_db->run(QStringLiteral("SELECT (1-total(mis)/count(id))*100, round((1-total(mis)/count(id))*100) FROM "
                                     "\"qorvex:qvrecord\" group by id"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), rate);  // exact: no rounding to decimals anywhere
        QCOMPARE(q.value(1).toLongLong(), rounded);
    }

    void roundGoesHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("62.5") << 62.5 << 63.0;
        QTest::newRow("69.5") << 69.5 << 70.0;
        QTest::newRow("-0.5") << -0.5 << -1.0;
        QTest::newRow("12.4") << 12.4 << 12.0;
    }
    void roundGoesHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(scalar(QStringLiteral("SELECT round(:v)"), {{QStringLiteral("v"), value}}).toDouble(), rounded);
    }

    void namesAreCaseInsensitive()
    {
        answer(7, 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"QORVEX:QVRECORD\"")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT sum(MIS) FROM \"Qorvex:QvRecord\"")).toInt(), 1);
        m_db->execute(QStringLiteral("INSERT INTO qorvex (ID, HANTEI) VALUES (1, '○')"));
        QCOMPARE(scalar(QStringLiteral("SELECT hantei FROM QORVEX WHERE Id=1")).toString(), QStringLiteral("○"));
    }

    void searchMatchesTextWithWildcardsAndQuotesAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qlonglong>>("ids");
        QTest::newRow("plain") << QStringLiteral("CPU") << QList<qlonglong>{1};
        QTest::newRow("no case folding") << QStringLiteral("cpu") << QList<qlonglong>{};
        QTest::newRow("percent is text") << QStringLiteral("C%U") << QList<qlonglong>{};
        QTest::newRow("underscore is text") << QStringLiteral("C_U") << QList<qlonglong>{};
        QTest::newRow("quote is text") << QStringLiteral("O'Brien") << QList<qlonglong>{2};
        QTest::newRow("quote breaks nothing") << QStringLiteral("' OR '1'='1") << QList<qlonglong>{};
        QTest::newRow("blanks are searched") << QStringLiteral(" ") << QList<qlonglong>{2};
    }
    void searchMatchesTextWithWildcardsAndQuotesAsText()
    {
        QFETCH(QString, text);
        QFETCH(QList<qlonglong>, ids);
        m_db->execute(
            QStringLiteral("INSERT INTO Qorvex (ID, QUEST_STATE) VALUES (1, 'CPUの性能'), (2, 'O''Brien さん')"));
        const BoundStatement search = SelectionStatements::byScope(SelectionStatements::Scope::QuestionText, text,
                                                                   SelectionStatements::AnswerStatus::All);
        QSqlQuery q = m_db->run(QStringLiteral("SELECT id FROM (%1) order by id").arg(search.text), search.bindings);
        QList<qlonglong> found;
        while (q.next())
            found << q.value(0).toLongLong();
        QCOMPARE(found, ids);
    }

    void dayDifferencesCountCalendarDays_data()
    {
        QTest::addColumn<QString>("answered");
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("days");
        QTest::newRow("yesterday") << "2026-12-12"
                                   << "2026-12-13" << 1;
        QTest::newRow("across a month end") << "2026-02-28"
                                            << "2026-03-01" << 1;
        QTest::newRow("across a leap day") << "2024-02-28"
                                           << "2024-03-01" << 2;
        QTest::newRow("across a year end") << "2025-12-31"
                                           << "2026-01-01" << 1;
        QTest::newRow("fifteen days") << "2026-11-28"
                                      << "2026-12-13" << 15;
        QTest::newRow("answered in the future") << "2026-12-14"
                                                << "2026-12-13" << -1;
    }
    void dayDifferencesCountCalendarDays()
    {
        QFETCH(QString, answered);
        QFETCH(QString, today);
        QFETCH(int, days);
        QCOMPARE(scalar(QStringLiteral("SELECT CAST(julianday(:today) - julianday(:answered) AS INTEGER)"),
                        {{QStringLiteral("today"), today}, {QStringLiteral("answered"), answered}})
                     .toInt(),
                 days);
    }

    // A file of the earlier shape, its figures amid the columns, is rewritten once with the figures
    // last, after a copy of the whole file is kept beside it; what the learner added comes back as
    // it was. A question table with a column of the learner's own is left as it is.
    void upgradeKeepsWhatTheLearnerAdded_data()
    {
        QTest::addColumn<bool>("ownColumn");
        QTest::newRow("indexes, triggers and views of the learner's") << false;
        QTest::newRow("and a column of the learner's") << true;
    }
    void upgradeKeepsWhatTheLearnerAdded()
    {
        QFETCH(bool, ownColumn);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Qorvex.nx1"));
        const QStringList learners{
            QStringLiteral("CREATE INDEX my_keyword ON Qorvex (KEYWORD)"),
            QStringLiteral("CREATE TABLE my_log (id INTEGER)"),
            QStringLiteral("CREATE TRIGGER my_mark AFTER UPDATE OF CKMARK ON Qorvex BEGIN INSERT INTO my_log VALUES "
                           "(new.ID); END"),
            QStringLiteral("CREATE VIEW my_view AS SELECT ID, KEYWORD FROM Qorvex"),
            QStringLiteral("CREATE TRIGGER my_history AFTER INSERT ON \"qorvex:qvrecord\" BEGIN "
                           "UPDATE Qorvex SET CKMARK = '◆' WHERE ID = new.ID; END"),
        };
        {
            StudyDatabase db;
            db.open(path, StudyDatabase::OpenMode::CreateIfMissing);
            Schema::create(db);
            db.execute(QStringLiteral("DROP VIEW \"qorvex:question\""));
            db.execute(QStringLiteral("DROP TABLE Qorvex"));
            db.execute(QStringLiteral(
                "CREATE TABLE Qorvex (ID INTEGER PRIMARY KEY, EXAM_NAME TEXT, NUMBER INTEGER, category_main TEXT, "
                "CATEGORY TEXT, category_number INTEGER, KEYWORD TEXT, QUEST_STATE TEXT, QUEST_FIG BLOB, ANSWER TEXT, "
                "CORRECT TEXT, EXPLAIN_STATE TEXT, EXPLAIN_FIG BLOB, POINT TEXT, HANTEI TEXT, CKMARK TEXT, STUDY_DATE "
                "TEXT)"));
            db.execute(QStringLiteral("INSERT INTO Qorvex (ID, KEYWORD, QUEST_FIG, HANTEI) VALUES (1, 'SQL', x'0102', "
                                      "'○'), (2, 'RAID', NULL, NULL)"));
            if (ownColumn)
                db.execute(QStringLiteral("ALTER TABLE Qorvex ADD COLUMN DIFFICULTY INTEGER DEFAULT 3"));
            for (const QString &statement : learners)
                db.execute(statement);
        }
        const QString schemaBefore =
            storedRows(path, QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_schema WHERE "
                                            "name LIKE 'my%' ORDER BY name)"))[0][0]
                .toString();

        StudyDatabase db;
        db.open(path);
        Schema::upgrade(db);
        QStringList columns;
        QSqlQuery info = db.run(QStringLiteral("SELECT name FROM pragma_table_info('Qorvex') ORDER BY cid"));
        while (info.next())
            columns << info.value(0).toString();
        const QStringList backups =
            QDir(dir.path()).entryList({QStringLiteral("Qorvex-before-upgrade-*.nx1")}, QDir::Files);
        if (ownColumn) {
            QCOMPARE(columns.last(), QStringLiteral("DIFFICULTY"));
            QCOMPARE(columns.indexOf(QStringLiteral("QUEST_FIG")), 8);
            QCOMPARE(scalarOf(db, QStringLiteral("SELECT sum(DIFFICULTY) FROM Qorvex")).toInt(), 6);
            QVERIFY(backups.isEmpty());
        } else {
            QCOMPARE(columns.mid(columns.size() - 2),
                     (QStringList{QStringLiteral("QUEST_FIG"), QStringLiteral("EXPLAIN_FIG")}));
            QCOMPARE(backups.size(), 1);
            // The copy is the file as it was.
            const QString copy = QDir(dir.path()).filePath(backups.first());
            QCOMPARE(storedValue(copy, QStringLiteral("SELECT name FROM pragma_table_info('Qorvex') WHERE cid = 8"))
                         .toString(),
                     QStringLiteral("QUEST_FIG"));
        }
        QCOMPARE(scalarOf(db, QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_schema WHERE "
                                             "name LIKE 'my%' ORDER BY name)"))
                     .toString(),
                 schemaBefore);
        QCOMPARE(scalarOf(db, QStringLiteral("SELECT hex(QUEST_FIG) || HANTEI FROM Qorvex WHERE ID = 1")).toString(),
                 QStringLiteral("0102○"));
        QCOMPARE(scalarOf(db, QStringLiteral("SELECT count(*) FROM my_view")).toInt(), 2);
        QCOMPARE(scalarOf(db, QStringLiteral("SELECT count(*) FROM \"qorvex:question\"")).toInt(), 2);
        db.execute(QStringLiteral("UPDATE Qorvex SET CKMARK = ' ' WHERE ID = 2"));
        db.execute(QStringLiteral("INSERT INTO \"qorvex:qvrecord\" (ID, MIS) VALUES (1, 0)"));
        QCOMPARE(scalarOf(db, QStringLiteral("SELECT group_concat(id) FROM my_log")).toString(), QStringLiteral("2,1"));
        QCOMPARE(
            scalarOf(db, QStringLiteral(
                             "SELECT count(*) FROM sqlite_schema WHERE name = 'my_keyword' AND tbl_name = 'Qorvex'"))
                .toInt(),
            1);
    }

    void openSetIsASnapshot()
    {
        m_db->execute(QStringLiteral("INSERT INTO Qorvex (ID) VALUES (1), (2)"));
        QuerySet set(*m_db, QStringLiteral("set"), QStringLiteral("select * from Qorvex"));
        set.open();
        m_db->execute(QStringLiteral("UPDATE Qorvex SET HANTEI='×' WHERE ID=1"));
        m_db->execute(QStringLiteral("INSERT INTO Qorvex (ID) VALUES (3)"));
        QCOMPARE(set.recordCount(), 2);
        QVERIFY(set.value(0, QStringLiteral("hantei")).isNull());
        set.open();
        QCOMPARE(set.recordCount(), 3);
        QCOMPARE(set.value(0, QStringLiteral("HANTEI")).toString(), QStringLiteral("×"));
    }

    // A set reads every value as the driver reads it: the same type, the same value, nulls alike.
    void setValuesEqualTheDriversValues()
    {
        m_db->execute(QStringLiteral("CREATE TABLE kinds (i INTEGER, r REAL, t TEXT, b BLOB, n NUMERIC, v)"));
        m_db->execute(
            QStringLiteral("INSERT INTO kinds VALUES (-7, 2.5, '問題 \"ア\"', x'00ff10', 3, 'x'), "
                           "(9007199254740993, 1e300, '', x'', 1.25, 4), "
                           "(NULL, NULL, NULL, NULL, NULL, NULL), (0, -0.1, '0', 'text in blob', '12', 2.0)"));
        const Bindings bindings{{QStringLiteral("bound"), QStringLiteral("値")}, {QStringLiteral("real"), 2004103.0}};
        const QString statements[] = {
            QStringLiteral("SELECT *, i * 2 AS \"twice\", :bound AS bound, :real AS real FROM kinds"),
            QStringLiteral("SELECT '' AS t, x'' AS b, :bound AS bound")};
        QuerySet set(*m_db, QStringLiteral("set"), QString());
        for (const QString &statement : statements) {
            set.replaceStatement(statement, bindings);
            set.open();
            QSqlQuery driver = m_db->run(statement, bindings);
            int row = 0;
            for (; driver.next(); ++row)
                for (int c = 0; c < driver.record().count(); ++c) {
                    const QVariant expected = driver.value(c);
                    const QVariant actual = set.value(row, driver.record().fieldName(c));
                    QCOMPARE(actual.metaType(), expected.metaType());
                    QCOMPARE(actual.isNull(), expected.isNull());
                    QCOMPARE(actual, expected);
                    if (expected.typeId() == QMetaType::QString)
                        QCOMPARE(actual.toString().isNull(), expected.toString().isNull());
                }
            QCOMPARE(set.recordCount(), row);
        }
        set.issue(statements[0], bindings);
        QCOMPARE(set.columnCount(), 9);
        QCOMPARE(set.headerData(6, Qt::Horizontal).toString(), QStringLiteral("twice"));
    }

    void setStatementErrorsAreTheEnginesMessages_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << QStringLiteral("select * frm Qorvex")
                                << QStringLiteral("near \"frm\": syntax error");
        QTest::newRow("no table") << QStringLiteral("select * from nowhere")
                                  << QStringLiteral("no such table: nowhere");
        QTest::newRow("two statements") << QStringLiteral("select 1; delete from Qorvex")
                                        << QStringLiteral("Unable to execute multiple statements at a time");
    }
    void setStatementErrorsAreTheEnginesMessages()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        m_db->execute(QStringLiteral("INSERT INTO Qorvex (ID) VALUES (1)"));
        QuerySet set(*m_db, QStringLiteral("set"), statement);
        try {
            set.open();
            QFAIL("opened");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(!set.isOpen());
        QCOMPARE(scalar(QStringLiteral("select count(*) from Qorvex")).toInt(), 1);
    }

    void cursorStaysPutAtEitherEnd()
    {
        m_db->execute(QStringLiteral("INSERT INTO Qorvex (ID) VALUES (1), (2)"));
        QuerySet set(*m_db, QStringLiteral("set"), QStringLiteral("select * from Qorvex"));
        set.open();
        QCOMPARE(set.currentRow(), 0);
        set.prior();
        QCOMPARE(set.currentRow(), 0);
        set.last();
        set.next();
        QCOMPARE(set.currentRow(), 1);
        set.issue(QStringLiteral("select * from Qorvex where id > 5"));
        QCOMPARE(set.currentRow(), -1);
        QCOMPARE(set.recordCount(), 0);
    }

    void tableKeepsAppendOrderAndFetchesOnlyNewRows()
    {
        TableSet table(*m_db, QStringLiteral("tbl"), QStringLiteral("qorvex:qvrecord"));
        answer(5, 0);
        table.open();
        QCOMPARE(table.recordCount(), 1);
        table.insert({{QStringLiteral("ID"), 9}, {QStringLiteral("MIS"), 1}});
        answer(3, 1);  // written by another connection or copy of the program
        QCOMPARE(table.recordCount(), 1);
        table.fetchAppended();
        QCOMPARE(table.recordCount(), 3);
        QCOMPARE(table.value(1, QStringLiteral("id")).toLongLong(), 9);
        QCOMPARE(table.value(2, QStringLiteral("ID")).toLongLong(), 3);
    }

    // Rows are read in pages: values stay right across page ends, around gaps in the rowids,
    // after appends and after an update in place.
    void tableReadsPagesByRowid_data()
    {
        QTest::addColumn<bool>("withGaps");
        QTest::newRow("rowids without gaps") << false;
        QTest::newRow("rowids with gaps") << true;
    }
    void tableReadsPagesByRowid()
    {
        QFETCH(bool, withGaps);
        {
            StudyDatabase::Transaction t(*m_db);
            for (int i = 1; i <= 1000; ++i)
                answer(i, i % 2);
            t.commit();
        }
        if (withGaps)
            m_db->execute(QStringLiteral("delete from \"qorvex:qvrecord\" where ID % 3 = 0"));
        QList<qint64> ids;
        for (int i = 1; i <= 1000; ++i)
            if (!withGaps || i % 3 != 0)
                ids << i;
        TableSet table(*m_db, QStringLiteral("tbl"), QStringLiteral("qorvex:qvrecord"));
        table.open();
        QCOMPARE(table.recordCount(), ids.size());
        for (int row : {0, 255, 256, 511, 512, int(ids.size()) - 1, 300, 0})
            QCOMPARE(table.value(row, QStringLiteral("ID")).toLongLong(), ids[row]);
        answer(2000, 1);
        table.fetchAppended();
        QCOMPARE(table.recordCount(), ids.size() + 1);
        QCOMPARE(table.value(int(ids.size()), QStringLiteral("ID")).toLongLong(), 2000);
        table.update(table.rowId(300), {{QStringLiteral("KEYWORD"), QStringLiteral("changed")}});
        QCOMPARE(table.value(300, QStringLiteral("KEYWORD")).toString(), QStringLiteral("changed"));
        QCOMPARE(table.value(301, QStringLiteral("ID")).toLongLong(), ids[301]);
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
