#include "db/RecordImport.h"

#include "core/Progress.h"
#include "db/Backups.h"
#include "db/Columns.h"
#include "db/Marks.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"

namespace RecordImport {

Counts import(StudyDatabase &db, const QString &otherPath, Progress &progress)
{
    Backups::checkStudyFile(otherPath);
    Counts counts;
    StudyDatabase::Attached other(db, otherPath, QStringLiteral("other"));
    const int stages = 4;
    int stage = 0;
    StudyDatabase::Ticking ticking(db, [&] {
        progress.advance(stage, stages);
        return true;
    });
    StudyDatabase::Transaction transaction(db);
    counts.unknownQuestions =
        db.valueOf(QStringLiteral("SELECT count(*) FROM other.\"qorvex:qvrecord\" WHERE ID IS NULL OR ID NOT IN "
                                  "(SELECT ID FROM main.Qorvex)"))
            .toLongLong();
    // An answer is the same answer when its question, moment and choice are: one sort of both
    // histories finds those that are new here, instead of a search through ours for each of theirs.
    // A failed import may have left it behind.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.arriving"));
    db.execute(QStringLiteral("CREATE TEMP TABLE arriving AS SELECT ID, DATE_TIME, ANS FROM other.\"qorvex:qvrecord\" "
                              "WHERE ID IN (SELECT ID FROM main.Qorvex) "
                              "EXCEPT SELECT ID, DATE_TIME, ANS FROM main.\"qorvex:qvrecord\""));
    db.execute(QStringLiteral("CREATE INDEX temp.arriving_answer ON arriving (ID, DATE_TIME, ANS)"));
    progress.advance(++stage, stages);
    // A record imported before brings nothing new: the schedule and totals are left as they are.
    if (db.valueOf(QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.arriving)")).toLongLong() == 1) {
        const qint64 before = Schema::appendInBulk(db, [&] {
            db.execute(
                QStringLiteral("INSERT INTO main.\"qorvex:qvrecord\" (%1) SELECT %1 FROM other.\"qorvex:qvrecord\" o "
                               "WHERE EXISTS (SELECT 1 FROM temp.arriving a WHERE a.ID = o.ID "
                               "AND a.DATE_TIME IS o.DATE_TIME AND a.ANS IS o.ANS) ORDER BY o.DATE_TIME, o.rowid")
                    .arg(Columns::historyRow));
            progress.advance(++stage, stages);
        });
        const Bindings after{{QStringLiteral("before"), before}};
        counts.answers =
            db.valueOf(QStringLiteral("SELECT count(*) FROM main.\"qorvex:qvrecord\" WHERE rowid > :before"), after)
                .toLongLong();
        // Each question answered on the other PC takes the judgement and date of its latest answer,
        // as the review schedule has just found it among both records' answers.
        db.execute(QStringLiteral("UPDATE main.Qorvex SET HANTEI = r.LAST_HANTEI, STUDY_DATE = r.LAST_DATE "
                                  "FROM main.\"qorvex:review\" AS r WHERE r.ID = Qorvex.ID AND Qorvex.ID IN "
                                  "(SELECT ID FROM main.\"qorvex:qvrecord\" WHERE rowid > :before)"),
                   after);
    }
    progress.advance(++stage, stages);
    const Bindings mark{{QStringLiteral("mark"), Marks::checked}};
    const QString markedThere =
        QStringLiteral("CKMARK IS NOT :mark AND ID IN (SELECT ID FROM other.Qorvex WHERE CKMARK = :mark)");
    counts.marks =
        db.valueOf(QStringLiteral("SELECT count(*) FROM main.Qorvex WHERE %1").arg(markedThere), mark).toLongLong();
    db.execute(QStringLiteral("UPDATE main.Qorvex SET CKMARK = :mark WHERE %1").arg(markedThere), mark);
    const QString newRuns = QStringLiteral("FROM other.\"qorvex:gcount\" o WHERE o.START_DATE_TIME IS NOT NULL AND "
                                           "NOT EXISTS (SELECT 1 FROM main.\"qorvex:gcount\" g "
                                           "WHERE g.START_DATE_TIME = o.START_DATE_TIME)");
    counts.runs = db.valueOf(QStringLiteral("SELECT count(*) %1").arg(newRuns)).toLongLong();
    db.execute(QStringLiteral("INSERT INTO main.\"qorvex:gcount\" (%1) SELECT %1 %2 ORDER BY o.START_DATE_TIME")
                   .arg(Columns::runLogRow, newRuns));
    const SubjectBStore::Merged subjectB = SubjectBStore::mergeAnswers(db);
    counts.subjectBAnswers = subjectB.added;
    counts.unknownQuestions += subjectB.unknown;
    transaction.commit();
    db.execute(QStringLiteral("DROP TABLE temp.arriving"));
    progress.advance(stages, stages);
    return counts;
}

}  // namespace RecordImport
