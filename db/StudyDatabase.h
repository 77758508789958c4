#pragma once

#include "db/FetchedRows.h"

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

using Bindings = QList<QPair<QString, QVariant>>;

struct sqlite3;
struct sqlite3_backup;
struct sqlite3_stmt;

// One row of a scan: its columns as the engine stores them (UTF-8 text), without copies.
class RawRow {
public:
    explicit RawRow(sqlite3_stmt *statement) : m_statement(statement) {}
    int columnCount() const;
    QByteArray columnName(int column) const;
    enum class Type { Null, Integer, Other };
    Type type(int column) const;
    qint64 integer(int column) const;
    QByteArrayView text(int column) const;

private:
    sqlite3_stmt *m_statement;
};

// The one connection to the study database file. Every failure throws AppError with the engine's
// own message.
class StudyDatabase {
public:
    // ReadOnly: another file looked at without any chance of changing it (a backup, another PC's record).
    enum class OpenMode { ExistingFile, CreateIfMissing, ReadOnly };

    StudyDatabase();
    ~StudyDatabase();
    StudyDatabase(const StudyDatabase &) = delete;
    StudyDatabase &operator=(const StudyDatabase &) = delete;

    static QString fileName() { return QStringLiteral("Qorvex.nx1"); }
    static QString engineVersion();

    // Opens the file without writing to it.
    void open(const QString &filePath, OpenMode mode = OpenMode::ExistingFile);
    bool isOpen() const;
    const QString &filePath() const { return m_path; }
    // Write-ahead log with a full sync: an answer shown as recorded survives a crash or power loss.
    void useWriteAheadLog();
    // A consistent copy of the open database in a new file, made with the engine's online backup a
    // few pages at a time; between the steps others go on writing and the caller hears how far it
    // is. The copy appears under its name only when complete and checked; a failure leaves no file.
    void copyTo(const QString &target, const std::function<void(qint64 done, qint64 total)> &between = {});
    // The same a step at a time, for copying while the connection goes on serving the window.
    class Copy {
    public:
        Copy(StudyDatabase &db, const QString &target);
        ~Copy();
        Copy(const Copy &) = delete;
        Copy &operator=(const Copy &) = delete;
        // Copies some more pages; true once every page is copied.
        bool step();
        // Copies what is left, checks the copy and puts it in place. It touches only the copy, so
        // it may run on another thread once step() has returned true.
        void complete();
        qint64 copiedPages() const { return m_copied; }
        qint64 totalPages() const { return m_total; }

    private:
        [[noreturn]] void fail(const QString &message);
        void drop();

        QString m_target;
        QString m_part;
        sqlite3 *m_copy = nullptr;
        sqlite3_backup *m_backup = nullptr;
        qint64 m_copied = 0;
        qint64 m_total = 0;
        bool m_done = false;
    };
    // Puts the contents of another study file in place of this one's, in one write transaction of
    // the engine's backup, so that the file stays the same file for every connection to it and a
    // failure changes nothing. The other file is only read.
    void replaceWith(const QString &source);

    // Another database file attached read-only under a name (a constant of the caller's) while this
    // lives; attaching cannot happen inside a transaction, so it stands outside any.
    class Attached {
    public:
        Attached(StudyDatabase &db, const QString &path, const QString &name);
        ~Attached();
        Attached(const Attached &) = delete;
        Attached &operator=(const Attached &) = delete;

    private:
        StudyDatabase &m_db;
        QString m_name;
    };

    // Runs one statement with its bound values; the query is positioned before its first row.
    QSqlQuery run(const QString &text, const Bindings &bindings = {});
    void execute(const QString &text, const Bindings &bindings = {}) { run(text, bindings); }
    // The first value of the statement's first row; null when there is no row.
    QVariant valueOf(const QString &text, const Bindings &bindings = {});
    // Whether the database ("main", or one attached under that name) has the table.
    bool hasTable(const QString &table, const QString &schema = QStringLiteral("main"));
    // Runs one statement straight through the engine and hands every row over as it comes: for
    // writing long tables out without a copy of each value.
    void scan(const QString &text, const Bindings &bindings, const std::function<void(const RawRow &)> &row);
    // Runs one select statement straight through the engine and keeps its rows.
    FetchedRows fetch(const QString &text, const Bindings &bindings = {});

    // While it lives, a long statement calls tick() every few thousand of the engine's steps, so that
    // a progress display stays painted; a false answer interrupts the statement.
    class Ticking {
    public:
        Ticking(StudyDatabase &db, std::function<bool()> tick);
        ~Ticking();

    private:
        static int call(void *self);
        sqlite3 *m_engine;
        std::function<bool()> m_tick;
    };

    // One write transaction; rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(StudyDatabase &db);
        ~Transaction();
        void commit();

    private:
        StudyDatabase &m_db;
        bool m_done = false;
    };

private:
    sqlite3 *engine() const;
    void checkFileIdentity() const;
    void step(const QString &text, const Bindings &bindings, const std::function<void(sqlite3_stmt *)> &started,
              const std::function<void(sqlite3_stmt *)> &row);
    QSqlQuery runOnOpenFile(const QString &text, const Bindings &bindings);

    QString m_connection;
    // The file as opened: in WAL mode the engine keeps writing to a file that was deleted or
    // replaced since, and everything written there is lost.
    QString m_path;
    bool m_identified = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
