#include "db/CsvExport.h"

#include "core/CsvFile.h"
#include "core/Progress.h"
#include "db/RowSet.h"
#include "db/TableSet.h"

#include <QHash>
#include <algorithm>
#include <charconv>

namespace CsvExport {

using CsvFile::field;
using CsvFile::needsQuotes;
using CsvFile::toCp932;
using CsvFile::utf8ToCp932;
using CsvFile::writeFile;

namespace {
const QString lineEnd = QStringLiteral("\r\n");
}  // namespace

void exportRows(const RowSet &set, const QString &header, const QVector<Column> &columns, const QString &path)
{
    QVector<int> sources;
    for (const Column &c : columns)
        sources << set.columnIndex(c.field);
    QString text = header + lineEnd;
    QStringList values;
    for (int row = 0; row < set.recordCount(); ++row) {
        values.clear();
        for (int i = 0; i < columns.size(); ++i)
            values << field(LocaleText::valueText(sources[i] < 0 ? QVariant() : set.data(set.index(row, sources[i])),
                                                  columns[i].kind));
        text += values.join(QLatin1Char(',')) + lineEnd;
    }
    writeFile(path, toCp932(text));
}

bool exportTable(TableSet &table, const QString &header, const QVector<Column> &columns, const QString &path,
                 Progress &progress)
{
    struct Cancelled {};
    // Written in CP932 as it goes: ASCII is the same in both, and the Japanese values of a history
    // (exams, categories, keywords, marks) repeat, so each distinct one is converted once.
    std::string out = (toCp932(header) + "\r\n").toStdString();
    out.reserve(size_t(table.recordCount()) * 130 + out.size());
    QHash<QByteArray, QByteArray> encoded, dates;
    const auto append = [&](QByteArrayView utf8) {
        const bool quoted = needsQuotes(utf8);
        QByteArrayView bytes = utf8;
        if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return c & 0x80; })) {
            auto it = encoded.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
            if (it == encoded.constEnd())
                it = encoded.insert(utf8.toByteArray(), utf8ToCp932(utf8.toByteArray()));
            bytes = *it;
        }
        if (!quoted) {
            out.append(bytes.data(), size_t(bytes.size()));
            return;
        }
        // No byte of a CP932 double-byte character is a double quote, so doubling stays exact.
        out.push_back('"');
        for (const char c : bytes) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    };
    const auto date = [&](QByteArrayView stored) {
        const QByteArray key = QByteArray::fromRawData(stored.data(), stored.size());
        auto it = dates.constFind(key);
        if (it == dates.constEnd())
            it = dates.insert(stored.toByteArray(),
                              LocaleText::valueText(QString::fromUtf8(stored), LocaleText::Kind::Date).toUtf8());
        return *it;
    };
    // Where the user's time format is "HH:mm:ss" or "H:mm:ss", a stored time is that already, or
    // that without the hour's leading zero.
    const QByteArray sample = LocaleText::valueText(QStringLiteral("07:05:09"), LocaleText::Kind::Time).toUtf8();
    const bool asStored = sample == "07:05:09", dropZero = sample == "7:05:09";
    const auto appendTime = [&](std::string &to, QByteArrayView stored) {
        const bool plain = stored.size() == 8 && stored[2] == ':' && stored[5] == ':';
        if (plain && dropZero && stored[0] == '0')
            stored = stored.sliced(1);
        if (!plain || (!asStored && !dropZero)) {
            const QByteArray text = LocaleText::valueText(QString::fromUtf8(stored), LocaleText::Kind::Time).toUtf8();
            to.append(text.constData(), size_t(text.size()));
        } else {
            to.append(stored.data(), size_t(stored.size()));
        }
    };
    const auto view = [](const std::string &text) { return QByteArrayView(text.data(), qsizetype(text.size())); };
    std::string moment;
    QVector<int> sources;
    const qint64 rows = table.recordCount();
    qint64 written = 0;
    const auto writeRow = [&](const RawRow &row) {
        if (++written % 4096 == 0 && !progress.advance(written, rows))
            throw Cancelled();
        if (sources.isEmpty())
            for (const Column &c : columns) {
                int found = -1;
                for (int i = 0; i < row.columnCount() && found < 0; ++i)
                    if (QString::fromUtf8(row.columnName(i)).compare(c.field, Qt::CaseInsensitive) == 0)
                        found = i;
                sources << found;
            }
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out.push_back(',');
            const int source = sources[i];
            const RawRow::Type type = source < 0 ? RawRow::Type::Null : row.type(source);
            if (type == RawRow::Type::Null)
                continue;
            // Whole numbers written here as the engine would write them, without its copy.
            char digits[24];
            const QByteArrayView stored =
                type == RawRow::Type::Integer
                    ? QByteArrayView(digits,
                                     std::to_chars(digits, digits + sizeof digits, row.integer(source)).ptr - digits)
                    : row.text(source);
            switch (columns[i].kind) {
            case LocaleText::Kind::Date:
                append(date(stored));
                break;
            case LocaleText::Kind::Time:
                moment.clear();
                appendTime(moment, stored);
                append(view(moment));
                break;
            case LocaleText::Kind::DateTime: {
                // "yyyy-MM-dd HH:mm:ss"; a moment at midnight is written as its date alone.
                const QByteArray day = date(stored.first(qMin<qsizetype>(10, stored.size())));
                moment.assign(day.constData(), size_t(day.size()));
                if (stored.size() > 11 && stored.sliced(11) != "00:00:00") {
                    moment.push_back(' ');
                    appendTime(moment, stored.sliced(11));
                }
                append(view(moment));
                break;
            }
            default:
                append(stored);
            }
        }
        out.append("\r\n");
    };
    try {
        table.scan(writeRow);
    } catch (const Cancelled &) {
        return false;
    }
    writeFile(path, QByteArrayView(out.data(), qsizetype(out.size())));
    return true;
}

}  // namespace CsvExport
