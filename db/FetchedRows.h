#pragma once

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3_stmt;

// The rows of one statement as the engine handed them over: numbers as they are, texts and blobs
// side by side in blocks that never move. A value becomes a QVariant only when it is read, so a
// set of thousands of questions costs little more than the engine's own pass over them. Values
// read the same as through Qt's SQLite driver.
class FetchedRows {
public:
    FetchedRows() = default;
    FetchedRows(FetchedRows &&) = default;
    FetchedRows &operator=(FetchedRows &&) = default;
    // No rows yet; the statement's column names.
    explicit FetchedRows(sqlite3_stmt *statement);
    // The statement's current row.
    void append(sqlite3_stmt *statement);
    // No rows; the same columns.
    void dropRows();

    const QStringList &columns() const { return m_columns; }
    int count() const { return m_columns.isEmpty() ? 0 : int(m_cells.size() / size_t(m_columns.size())); }
    QVariant value(int row, int column) const;

private:
    struct Cell {
        quint64 payload;  // the integer, the double's bits, or where the bytes are
        quint32 size;
        quint8 type;
    };
    const char *keep(const void *bytes, size_t size);

    QStringList m_columns;
    std::vector<Cell> m_cells;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_free = nullptr;
    size_t m_room = 0;
};
