#include "db/FigureStore.h"

#include "core/AppError.h"
#include "db/Columns.h"
#include "db/RowSet.h"
#include "db/StudyDatabase.h"

#include <QCache>
#include <memory>

namespace FigureStore {

void attach(RowSet &questions, StudyDatabase &db)
{
    // The few figures last shown: a bound view asks again on every refresh.
    auto cache = std::make_shared<QCache<QString, QVariant>>(8);
    for (const QString &column : {Columns::questionFigure, Columns::explanationFigure}) {
        const QString &name = column;
        questions.addLazyColumn(name, [&db, cache, name](const RowSet &set, int row) -> QVariant {
            const QVariant id = set.value(row, Columns::id);
            if (id.isNull())
                return {};
            const QString key = name + QLatin1Char(':') + id.toString();
            if (const QVariant *cached = cache->object(key))
                return *cached;
            QVariant figure;
            // Shown while painting or following a cursor: a figure that cannot be read shows none.
            try {
                QSqlQuery query = db.run(QStringLiteral("SELECT %1 FROM Qorvex WHERE ID=:id").arg(name),
                                         {{QStringLiteral("id"), id}});
                if (query.next())
                    figure = query.value(0);
            } catch (const AppError &) {
                return {};
            }
            cache->insert(key, new QVariant(figure));
            return figure;
        });
    }
}

}  // namespace FigureStore
