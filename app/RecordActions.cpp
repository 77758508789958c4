#include "app/RecordActions.h"

#include "core/AppError.h"
#include "core/Clock.h"
#include "db/Backups.h"
#include "db/RecordImport.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

RecordActions::RecordActions(StudyDatabase &db, Dialogs &dialogs, const Clock &clock, Hooks hooks, QObject *parent)
    : QObject(parent), m_db(db), m_dialogs(dialogs), m_clock(clock), m_hooks(std::move(hooks))
{
}

RecordActions::~RecordActions() = default;

void RecordActions::startDailyBackup()
{
    if (Backups::madeOn(m_db.filePath(), m_clock.today()))
        return;
    m_daily = new Backups::InSteps(m_db, m_clock.now(), this);
    // Once, and never in the learner's way: studying goes on without the backup.
    connect(m_daily, &Backups::InSteps::failed, this, [this](const QString &reason) {
        m_dialogs.message(
            QStringLiteral("今日の自動バックアップを作れませんでした。学習はこのまま続けられます。\n%1").arg(reason));
    });
    m_daily->start();
}

void RecordActions::finishDailyBackup()
{
    if (m_daily)
        m_daily->finishNow();
}

void RecordActions::backUpNow()
{
    finishDailyBackup();
    const auto progress = m_dialogs.progress(QStringLiteral("バックアップを作っています…"), false);
    const QString path = Backups::makeNow(m_db, m_clock.now(), *progress);
    m_dialogs.message(QStringLiteral("バックアップを作りました。\n%1").arg(native(path)));
}

void RecordActions::restore()
{
    const QList<Backups::File> files = Backups::list(m_db.filePath());
    if (files.isEmpty()) {
        m_dialogs.message(QStringLiteral("バックアップはまだありません。\n（%1）").arg(native(Backups::folder(m_db.filePath()))));
        return;
    }
    const QLocale locale;
    QList<QStringList> rows;
    for (const Backups::File &file : files)
        rows << QStringList{file.madeAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                            locale.formattedDataSize(file.bytes, 1, QLocale::DataSizeTraditionalFormat),
                            file.answers < 0 ? QStringLiteral("読めません") : locale.toString(file.answers)};
    const int chosen = m_dialogs.chooseRow(
        QStringLiteral("バックアップから復元"),
        QStringLiteral("戻したいバックアップを選んでください。今の学習記録は、置き換える前にバックアップします。"),
        {QStringLiteral("作成日時"), QStringLiteral("大きさ"), QStringLiteral("解答数")}, rows);
    if (chosen < 0)
        return;
    const Backups::File &backup = files[chosen];
    Backups::checkStudyFile(backup.path);
    const QString made = rows[chosen][0];
    if (!m_dialogs.ask(QStringLiteral("今の学習記録を %1 のバックアップで置き換えます。よろしいですか？").arg(made)))
        return;
    finishDailyBackup();
    m_hooks.beforeReplace();
    QString saved;
    try {
        const auto progress = m_dialogs.progress(QStringLiteral("今の学習記録をバックアップしています…"), false);
        saved = Backups::makeNow(m_db, m_clock.now(), *progress);
        m_db.replaceWith(backup.path);
        // A backup from an earlier version takes the tables and totals of this one.
        const auto rebuild = m_dialogs.progress(QStringLiteral("解答履歴から正解率の集計を作り直しています…"), false);
        Schema::upgrade(m_db, *rebuild);
    } catch (const AppError &) {
        // The record is as it was, or restored without its totals: either way the window shows it.
        m_hooks.afterReplace();
        throw;
    }
    m_hooks.afterReplace();
    m_dialogs.message(QStringLiteral("学習記録を %1 のバックアップに戻しました。\n置き換える前の記録は %2 にあります。")
                          .arg(made, native(saved)));
}

void RecordActions::importRecord()
{
    const QString path = m_dialogs.recordFileName(Dialogs::RecordFile::Read, {});
    if (path.isEmpty())
        return;
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(m_db.filePath()).canonicalFilePath()) {
        m_dialogs.message(QStringLiteral("%1 は今開いている学習記録です。").arg(native(path)));
        return;
    }
    finishDailyBackup();
    RecordImport::Counts counts;
    {
        const auto progress = m_dialogs.progress(QStringLiteral("学習記録を取り込んでいます…"), false);
        counts = RecordImport::import(m_db, path, *progress);
    }
    const bool nothingNew = counts.answers + counts.marks + counts.runs + counts.subjectBAnswers == 0;
    if (!nothingNew)
        m_hooks.afterMerge();
    const QLocale locale;
    QString text = nothingNew ? QStringLiteral("%1 には、まだ取り込んでいない記録はありませんでした。").arg(native(path))
                       : QStringLiteral("%1 から取り込みました。\n解答 %2 件、チェック %3 件、起動記録 %4 件")
                             .arg(native(path), locale.toString(counts.answers), locale.toString(counts.marks),
                                  locale.toString(counts.runs));
    if (counts.subjectBAnswers > 0)
        text += QStringLiteral("、科目Bの解答 %1 件").arg(locale.toString(counts.subjectBAnswers));
    if (counts.unknownQuestions > 0)
        text += QStringLiteral("\nこの問題集にない問題への解答 %1 件は取り込みませんでした。")
                    .arg(locale.toString(counts.unknownQuestions));
    m_dialogs.message(text);
}

void RecordActions::exportRecord()
{
    const QFileInfo db(m_db.filePath());
    const QString suggested = QStringLiteral("%1-%2.%3").arg(
        db.completeBaseName(), m_clock.today().toString(QStringLiteral("yyyyMMdd")), db.suffix());
    const QString path = m_dialogs.recordFileName(Dialogs::RecordFile::Write, suggested);
    if (path.isEmpty())
        return;
    finishDailyBackup();
    {
        const auto progress = m_dialogs.progress(QStringLiteral("学習記録を書き出しています…"), false);
        m_db.copyTo(path, [&](qint64 done, qint64 total) { progress->advance(done, total); });
    }
    m_dialogs.message(QStringLiteral("学習記録を書き出しました。\n%1\n別のPCでは「ファイル」の「別のPCの学習記録を取り込む…」で取り込めます。")
                          .arg(native(path)));
}
