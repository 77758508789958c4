#include "app/LocaleText.h"

#include <QLocale>

namespace LocaleText {

QString dateSentence(const QDate &date)
{
    return QLocale::system().toString(date, QStringLiteral("yyyy年M月d日(dddd)"));
}

}  // namespace LocaleText
