#include "core/CsvFile.h"

#include "core/AppError.h"

#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace CsvFile {

namespace {

int utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return (lead & 0xF8) == 0xF0 ? 4 : 1;
}

}  // namespace

QString field(const QString &value)
{
    const bool quoted = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char(',') || (c.unicode() >= 0x01 && c.unicode() <= 0x20);
    });
    if (!quoted)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray toCp932(const QString &text)
{
    return utf8ToCp932(text.toUtf8());
}

QByteArray utf8ToCp932(QByteArray in)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw AppError(QStringLiteral("CP932: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    QByteArray out(in.size() * 2 + 16, Qt::Uninitialized);
    char *source = in.data();
    size_t sourceLeft = size_t(in.size());
    char *target = out.data();
    size_t targetLeft = size_t(out.size());
    while (sourceLeft > 0) {
        if (iconv(cd, &source, &sourceLeft, &target, &targetLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype written = target - out.data();
            out.resize(out.size() * 2);
            target = out.data() + written;
            targetLeft = size_t(out.size() - written);
            continue;
        }
        // A character the code page cannot hold, or a broken sequence: "?" in its place.
        if (targetLeft < 1) {
            const qsizetype written = target - out.data();
            out.resize(out.size() * 2);
            target = out.data() + written;
            targetLeft = size_t(out.size() - written);
        }
        *target++ = '?';
        --targetLeft;
        const size_t skip = std::min<size_t>(sourceLeft, size_t(utf8Length(static_cast<unsigned char>(*source))));
        source += skip;
        sourceLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    out.resize(target - out.data());
    return out;
}

// Unbuffered, so that a short write (a full disk) shows as one: the buffered save file
// commits a truncated file as if nothing had happened.
void writeFile(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw AppError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        done += written;
    }
    if (!file.commit())
        throw AppError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

bool needsQuotes(QByteArrayView utf8)
{
    // Bytes of multi-byte characters are all 0x80 or above, so a byte test is a character test.
    for (const char c : utf8)
        if (c == '"' || c == ',' || (c >= 0x01 && c <= 0x20))
            return true;
    return false;
}

}  // namespace CsvFile
