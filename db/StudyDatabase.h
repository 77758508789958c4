#pragma once

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

using Bindings = QList<QPair<QString, QVariant>>;

// The one connection to the study database file. Every failure throws AppError with the engine's
// own message.
class StudyDatabase {
public:
    enum class OpenMode { ExistingFile, CreateIfMissing };

    StudyDatabase();
    ~StudyDatabase();
    StudyDatabase(const StudyDatabase &) = delete;
    StudyDatabase &operator=(const StudyDatabase &) = delete;

    static QString fileName() { return QStringLiteral("Qorvex.nx1"); }

    void open(const QString &filePath, OpenMode mode = OpenMode::ExistingFile);
    bool isOpen() const;

    // Runs one statement with its bound values; the query is positioned before its first row.
    QSqlQuery run(const QString &text, const Bindings &bindings = {});
    void execute(const QString &text, const Bindings &bindings = {}) { run(text, bindings); }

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
    QSqlQuery runOnOpenFile(const QString &text, const Bindings &bindings);

    QString m_connection;
    // The file as opened: in WAL mode the engine keeps writing to a file that was deleted or
    // replaced since, and everything written there is lost.
    QString m_path;
    bool m_identified = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
