#include "db/StudyDatabase.h"

#include "core/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString engineMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("study-%1").arg(++counter);
}

}  // namespace

StudyDatabase::StudyDatabase() : m_connection(nextConnectionName()) {}

QString StudyDatabase::engineVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

StudyDatabase::~StudyDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void StudyDatabase::open(const QString &filePath, OpenMode mode)
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // A URI built from the path, never pasted: '#' or '?' in a folder name must stay part of the name.
    // mode=rw makes a missing file an error instead of a new empty database.
    const QString uri = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded);
    db.setDatabaseName(uri + (mode == OpenMode::ExistingFile ? QStringLiteral("?mode=rw")
                              : mode == OpenMode::ReadOnly   ? QStringLiteral("?mode=ro")
                                                             : QStringLiteral("?mode=rwc")));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw AppError(engineMessage(db.lastError()));
    m_path = QFileInfo(filePath).absoluteFilePath();
    struct stat info;
    m_identified = ::stat(QFile::encodeName(m_path).constData(), &info) == 0;
    m_device = m_identified ? quint64(info.st_dev) : 0;
    m_inode = m_identified ? quint64(info.st_ino) : 0;
    try {
        // The first read is where a file that is not a database shows itself. Nothing is written
        // here: a file is changed only once it is known to be a study database.
        execute(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        // A file the user may not write to opens for reading only: every answer would fail later.
        if (mode != OpenMode::ReadOnly && sqlite3_db_readonly(engine(), "main") == 1)
            throw AppError(QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)));
        execute(QStringLiteral("PRAGMA synchronous=FULL"));
        // Statistics scan the same pages after every answer: keep them at hand instead of
        // reading them from the file again (16 MB of cache, the file mapped where it is read).
        execute(QStringLiteral("PRAGMA cache_size=-16384"));
        execute(QStringLiteral("PRAGMA mmap_size=268435456"));
    } catch (...) {
        db.close();
        throw;
    }
}

void StudyDatabase::useWriteAheadLog()
{
    execute(QStringLiteral("PRAGMA journal_mode=WAL"));
}

StudyDatabase::Copy::Copy(StudyDatabase &db, const QString &target)
    // A part file of this process's own: two copies of the program may back up in the same second.
    : m_target(target), m_part(QStringLiteral("%1.%2.part").arg(target).arg(QCoreApplication::applicationPid()))
{
    db.checkFileIdentity();
    // Written over itself, the record would be a copy of a half-written file.
    const QFileInfo targetFile(target);
    if (targetFile.exists() && targetFile.canonicalFilePath() == QFileInfo(db.m_path).canonicalFilePath())
        throw AppError(
            QStringLiteral("%1: 開いている学習記録そのものには書き出せません").arg(QDir::toNativeSeparators(target)));
    QFile::remove(m_part);
    if (sqlite3_open_v2(QFile::encodeName(m_part).constData(), &m_copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_copy)));
    // The steps run between answers: none waits for the disk. complete() makes the copy durable.
    sqlite3_exec(m_copy, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    m_backup = sqlite3_backup_init(m_copy, "main", db.engine(), "main");
    if (!m_backup)
        fail(QString::fromUtf8(sqlite3_errmsg(m_copy)));
}

StudyDatabase::Copy::~Copy()
{
    if (!m_done)
        drop();
}

void StudyDatabase::Copy::drop()
{
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    sqlite3_close_v2(m_copy);
    m_copy = nullptr;
    QFile::remove(m_part);
    QFile::remove(m_part + QStringLiteral("-journal"));
}

void StudyDatabase::Copy::fail(const QString &message)
{
    drop();
    throw AppError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_target), message));
}

bool StudyDatabase::Copy::step()
{
    if (!m_backup)
        return true;
    // 256 pages of 4 KB: a few milliseconds a step, so an answer in between never waits long.
    const int result = sqlite3_backup_step(m_backup, 256);
    m_total = sqlite3_backup_pagecount(m_backup);
    m_copied = m_total - sqlite3_backup_remaining(m_backup);
    if (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return false;
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (result != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errstr(result)));
    return true;
}

void StudyDatabase::Copy::complete()
{
    if (m_done)
        return;
    while (!step()) {
    }
    // The copy keeps the record's write-ahead log mode: back to a rollback journal, it is one file
    // that can be read, carried and listed without companions.
    if (sqlite3_exec(m_copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_copy)));
    sqlite3_stmt *check = nullptr;
    QString verdict;
    if (sqlite3_prepare_v2(m_copy, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    if (verdict != QLatin1String("ok"))
        fail(verdict.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_copy)) : verdict);
    sqlite3_close_v2(m_copy);
    m_copy = nullptr;
    const QByteArray part = QFile::encodeName(m_part);
    const int file = ::open(part.constData(), O_RDONLY);
    const bool durable = file >= 0 && ::fsync(file) == 0;
    if (file >= 0)
        ::close(file);
    if (!durable)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (::rename(part.constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_done = true;
}

void StudyDatabase::copyTo(const QString &target, const std::function<void(qint64, qint64)> &between)
{
    Copy copy(*this, target);
    while (!copy.step())
        if (between)
            between(copy.copiedPages(), copy.totalPages());
    copy.complete();
}

void StudyDatabase::replaceWith(const QString &source)
{
    checkFileIdentity();
    sqlite3 *from = nullptr;
    const auto fail = [&](const QString &message) {
        sqlite3_close_v2(from);
        throw AppError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), message));
    };
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(from)));
    sqlite3_backup *backup = sqlite3_backup_init(engine(), "main", from, "main");
    if (!backup)
        fail(QString::fromUtf8(sqlite3_errmsg(engine())));
    // All pages in one step: one transaction on this file, so others see the old record or the new.
    // Another copy of the program writing just then is waited for as every write waits for it.
    const int result = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errstr(result)));
    sqlite3_close_v2(from);
}

bool StudyDatabase::isOpen() const
{
    return QSqlDatabase::database(m_connection, false).isOpen();
}

StudyDatabase::Attached::Attached(StudyDatabase &db, const QString &path, const QString &name) : m_db(db), m_name(name)
{
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    m_db.execute(QStringLiteral("ATTACH DATABASE :uri AS %1").arg(m_name),
                 {{QStringLiteral("uri"), uri + QStringLiteral("?mode=ro")}});
}

StudyDatabase::Attached::~Attached()
{
    try {
        m_db.execute(QStringLiteral("DETACH DATABASE %1").arg(m_name));
    } catch (const AppError &) {
        // The connection is going away with the failure that brought us here.
    }
}

QVariant StudyDatabase::valueOf(const QString &text, const Bindings &bindings)
{
    QSqlQuery query = run(text, bindings);
    return query.next() ? query.value(0) : QVariant();
}

bool StudyDatabase::hasTable(const QString &table, const QString &schema)
{
    return valueOf(QStringLiteral("SELECT count(*) FROM %1.sqlite_schema WHERE type = 'table' AND name = :name")
                       .arg(schema),
                   {{QStringLiteral("name"), table}})
               .toInt() > 0;
}

QSqlQuery StudyDatabase::run(const QString &text, const Bindings &bindings)
{
    checkFileIdentity();
    return runOnOpenFile(text, bindings);
}

QSqlQuery StudyDatabase::runOnOpenFile(const QString &text, const Bindings &bindings)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        throw AppError(QStringLiteral("データベースが開かれていません"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(text))
        throw AppError(engineMessage(query.lastError()));
    for (const auto &[name, value] : bindings)
        query.bindValue(QLatin1Char(':') + name, value);
    if (!query.exec())
        throw AppError(engineMessage(query.lastError()));
    return query;
}

int RawRow::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QByteArray RawRow::columnName(int column) const
{
    return QByteArray(sqlite3_column_name(m_statement, column));
}

RawRow::Type RawRow::type(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return Type::Null;
    case SQLITE_INTEGER:
        return Type::Integer;
    default:
        return Type::Other;
    }
}

qint64 RawRow::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView RawRow::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

void StudyDatabase::checkFileIdentity() const
{
    if (!m_identified || !isOpen())
        return;
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0 || quint64(info.st_dev) != m_device ||
        quint64(info.st_ino) != m_inode)
        throw AppError(
            QStringLiteral("データベースファイル %1 が移動または削除されました").arg(QDir::toNativeSeparators(m_path)));
}

namespace {

// Bound as the driver binds them, so that a statement finds the same rows either way.
void bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

}  // namespace

sqlite3 *StudyDatabase::engine() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    sqlite3 *connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3 *const *>(handle.data())
                              : nullptr;
    if (!connection)
        throw AppError(QStringLiteral("データベースが開かれていません"));
    return connection;
}

void StudyDatabase::step(const QString &text, const Bindings &bindings,
                         const std::function<void(sqlite3_stmt *)> &started,
                         const std::function<void(sqlite3_stmt *)> &row)
{
    checkFileIdentity();
    sqlite3 *connection = engine();
    const QByteArray sql = text.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &statement, &tail) != SQLITE_OK)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(connection)));
    // Finalized on every way out, a failure in the callback included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, sqlite3_finalize);
    if (!statement)
        throw AppError(QStringLiteral("No query"));
    if (!QByteArrayView(tail, sql.constData() + sql.size() - tail).trimmed().isEmpty())
        throw AppError(QStringLiteral("Unable to execute multiple statements at a time"));
    for (const auto &[name, value] : bindings)
        if (const int index = sqlite3_bind_parameter_index(statement, (QLatin1Char(':') + name).toUtf8().constData()))
            bindValue(statement, index, value);
    if (started)
        started(statement);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    if (result != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(connection)));
}

void StudyDatabase::scan(const QString &text, const Bindings &bindings, const std::function<void(const RawRow &)> &row)
{
    step(text, bindings, {}, [&](sqlite3_stmt *statement) { row(RawRow(statement)); });
}

FetchedRows StudyDatabase::fetch(const QString &text, const Bindings &bindings)
{
    FetchedRows rows;
    step(
        text, bindings, [&](sqlite3_stmt *statement) { rows = FetchedRows(statement); },
        [&](sqlite3_stmt *statement) { rows.append(statement); });
    return rows;
}

StudyDatabase::Ticking::Ticking(StudyDatabase &db, std::function<bool()> tick)
    : m_engine(db.engine()), m_tick(std::move(tick))
{
    sqlite3_progress_handler(m_engine, 20000, &Ticking::call, this);
}

StudyDatabase::Ticking::~Ticking()
{
    sqlite3_progress_handler(m_engine, 0, nullptr, nullptr);
}

int StudyDatabase::Ticking::call(void *self)
{
    return static_cast<Ticking *>(self)->m_tick() ? 0 : 1;
}

StudyDatabase::Transaction::Transaction(StudyDatabase &db) : m_db(db)
{
    // IMMEDIATE takes the write lock now, so a second copy of the program waits here, not mid-way.
    m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

StudyDatabase::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            // Also when the file has gone: the open transaction must not keep the lock.
            m_db.runOnOpenFile(QStringLiteral("ROLLBACK"), {});
        } catch (const AppError &) {
            // The failure that brought us here is already on its way to the user.
        }
    }
}

void StudyDatabase::Transaction::commit()
{
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}
