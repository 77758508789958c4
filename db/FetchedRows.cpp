#include "db/FetchedRows.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

FetchedRows::FetchedRows(sqlite3_stmt *statement)
{
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i)
        // As the driver names them: without double quotes.
        m_columns << QString::fromUtf8(sqlite3_column_name(statement, i)).remove(QLatin1Char('"'));
}

void FetchedRows::append(sqlite3_stmt *statement)
{
    for (int i = 0; i < m_columns.size(); ++i) {
        Cell cell{0, 0, quint8(sqlite3_column_type(statement, i))};
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.payload = quint64(sqlite3_column_int64(statement, i));
            break;
        case SQLITE_FLOAT: {
            const double real = sqlite3_column_double(statement, i);
            std::memcpy(&cell.payload, &real, sizeof real);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *bytes = cell.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(statement, i))
                                                         : sqlite3_column_blob(statement, i);
            cell.size = quint32(sqlite3_column_bytes(statement, i));
            cell.payload = quint64(reinterpret_cast<quintptr>(keep(bytes, cell.size)));
            break;
        }
        default:
            break;
        }
        m_cells.push_back(cell);
    }
}

void FetchedRows::dropRows()
{
    m_cells.clear();
    m_blocks.clear();
    m_free = nullptr;
    m_room = 0;
}

// Blocks of a fixed size, reused by the allocator from one set to the next, instead of one buffer
// that is copied each time it grows.
const char *FetchedRows::keep(const void *bytes, size_t size)
{
    constexpr size_t blockSize = 64 * 1024;
    if (size > m_room || !m_free) {
        const size_t wanted = std::max(size, blockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(wanted));
        m_free = m_blocks.back().get();
        m_room = wanted;
    }
    char *at = m_free;
    if (size > 0)
        std::memcpy(at, bytes, size);
    m_free += size;
    m_room -= size;
    return at;
}

QVariant FetchedRows::value(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= m_columns.size())
        return {};
    const Cell &cell = m_cells[size_t(row) * size_t(m_columns.size()) + size_t(column)];
    const char *bytes = reinterpret_cast<const char *>(quintptr(cell.payload));
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QVariant(qint64(cell.payload));
    case SQLITE_FLOAT: {
        double real;
        std::memcpy(&real, &cell.payload, sizeof real);
        return QVariant(real);
    }
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(bytes, qsizetype(cell.size)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(bytes, qsizetype(cell.size)));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}
