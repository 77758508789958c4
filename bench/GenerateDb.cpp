// tessaly-benchdb: writes a full-size study database for the benchmarks: 2,580 questions over the
// 33 exams, figures, a history of N answers over two years and 1,000 runs.

#include "core/AppError.h"
#include "db/Categories.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <sqlite3.h>

namespace {

// A figure-sized PNG of 20–40 KB: line work over a band of noise that does not compress away.
QByteArray figurePng(QRandomGenerator &random)
{
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 12; ++i)
        painter.drawRect(random.bounded(400), random.bounded(200), 20 + random.bounded(80), 10 + random.bounded(40));
    painter.end();
    const int noiseRows = 50 + random.bounded(30);
    for (int y = 0; y < noiseRows; ++y)
        for (int x = 0; x < 480; x += 2) {
            const int v = random.bounded(256);
            image.setPixel(x, 160 + y, qRgb(v, v, v));
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString filler(QRandomGenerator &random, int length)
{
    static const QString syllables =
        QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
                       "データベースネットワークアルゴリズム処理装置記憶方式");
    QString text;
    for (int i = 0; i < length; ++i)
        text += syllables.at(random.bounded(int(syllables.size())));
    return text;
}

class Writer {
public:
    explicit Writer(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        exec("PRAGMA journal_mode=WAL");
        exec("BEGIN");
    }
    ~Writer() { sqlite3_close(m_db); }
    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            throw AppError(message);
        }
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return statement;
    }
    void step(sqlite3_stmt *statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

private:
    sqlite3 *m_db = nullptr;
};

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt *s, int i, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_blob(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

struct Question {
    qint64 id;
    QString exam;
    int number;
    const MiddleCategory *category;
    QString keyword;
    QString correct;
};

void generate(const QString &path, qint64 answers, quint32 seed)
{
    QFile::remove(path);
    {
        StudyDatabase db;
        db.open(path, StudyDatabase::OpenMode::CreateIfMissing);
        Schema::create(db);
        // Totals are built once at the end instead of row by row.
        for (const char *trigger :
             {"rates_insert", "rates_delete", "rates_update", "review_insert", "review_delete", "review_update"})
            db.execute(QStringLiteral("DROP TRIGGER \"qorvex:%1\"").arg(QLatin1String(trigger)));
    }
    QRandomGenerator random(seed);
    QVector<QByteArray> figures;
    for (int i = 0; i < 24; ++i)
        figures << figurePng(random);

    Writer writer(path);
    QVector<Question> questions;
    const QStringList exams = Categories::examNames();
    const QVector<MiddleCategory> &middles = Categories::middle();
    QStringList keywords;
    for (int i = 0; i < 240; ++i)
        keywords << filler(random, 2 + random.bounded(5));
    static const QStringList marks{QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"),
                                   QStringLiteral("エ")};
    sqlite3_stmt *question = writer.prepare(
        "INSERT INTO Qorvex (ID, EXAM_NAME, NUMBER, category_main, CATEGORY, category_number, KEYWORD, QUEST_STATE, "
        "QUEST_FIG, ANSWER, CORRECT, EXPLAIN_STATE, EXPLAIN_FIG, POINT, CKMARK) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    int serial = 0;
    for (int e = 0; e < exams.size(); ++e) {
        const QString &exam = exams[e];
        const int year = exam.left(4).toInt();
        const int session = e == 0 ? 3 : (exam.contains(QStringLiteral("秋")) ? 2 : 1);
        const int count = e == 0 ? 20 : 80;
        for (int n = 1; n <= count; ++n, ++serial) {
            const MiddleCategory *category = &middles[(n - 1) * middles.size() / count];
            Question q{
                year * 1000 + session * 100 + n, exam, n, category, keywords[random.bounded(int(keywords.size()))],
                marks[random.bounded(4)]};
            sqlite3_bind_int64(question, 1, q.id);
            bindText(question, 2, q.exam);
            sqlite3_bind_int(question, 3, n);
            bindText(question, 4, category->major);
            bindText(question, 5, category->name);
            sqlite3_bind_int(question, 6, category->number);
            bindText(question, 7, q.keyword);
            bindText(question, 8, filler(random, 60 + random.bounded(80)) + QStringLiteral("はどれか。"));
            bindBlob(question, 9, serial % 3 == 0 ? figures[random.bounded(int(figures.size()))] : QByteArray());
            bindText(question, 10,
                     QStringLiteral("ア　%1\nイ　%2\nウ　%3\nエ　%4")
                         .arg(filler(random, 20), filler(random, 20), filler(random, 20), filler(random, 20)));
            bindText(question, 11, q.correct);
            bindText(question, 12, filler(random, 200 + random.bounded(200)));
            bindBlob(question, 13, serial % 5 == 0 ? figures[random.bounded(int(figures.size()))] : QByteArray());
            bindText(question, 14, filler(random, 50));
            bindText(question, 15, random.bounded(20) == 0 ? QStringLiteral("◆") : QStringLiteral(" "));
            writer.step(question);
            questions << q;
        }
    }
    sqlite3_finalize(question);

    // Answers over two years up to yesterday, in time order; most questions come back often.
    sqlite3_stmt *answer = writer.prepare(
        "INSERT INTO \"qorvex:qvrecord\" (EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, ANS, "
        "HANTEI, DATE_TIME, ID, MIS, STUDY_DATE, ans_time) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QDateTime from(QDate(2024, 12, 13), QTime(6, 0));
    const qint64 span = from.secsTo(QDateTime(QDate(2026, 12, 12), QTime(23, 0)));
    for (qint64 i = 0; i < answers; ++i) {
        const Question &q = questions[qMin<qint64>(questions.size() - 1,
                                                   qint64(std::pow(random.generateDouble(), 1.3) * questions.size()))];
        const QDateTime at = from.addSecs(span * i / qMax<qint64>(1, answers));
        const bool wrong = random.bounded(100) < 32;
        const QString given = wrong ? marks[(marks.indexOf(q.correct) + 1 + random.bounded(3)) % 4] : q.correct;
        const int seconds = 15 + random.bounded(wrong ? 160 : 110);
        bindText(answer, 1, q.exam);
        sqlite3_bind_int(answer, 2, q.number);
        bindText(answer, 3, q.category->name);
        sqlite3_bind_int(answer, 4, q.category->number);
        bindText(answer, 5, q.category->major);
        bindText(answer, 6, q.keyword);
        bindText(answer, 7, given);
        bindText(answer, 8, wrong ? QStringLiteral("×") : QStringLiteral("○"));
        bindText(answer, 9, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        sqlite3_bind_int64(answer, 10, q.id);
        sqlite3_bind_int(answer, 11, wrong ? 1 : 0);
        bindText(answer, 12, at.date().toString(Qt::ISODate));
        bindText(answer, 13, QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")));
        writer.step(answer);
    }
    sqlite3_finalize(answer);
    writer.exec("UPDATE Qorvex SET HANTEI=h.HANTEI, STUDY_DATE=h.STUDY_DATE FROM (SELECT ID, HANTEI, STUDY_DATE, "
                "max(rowid) FROM \"qorvex:qvrecord\" GROUP BY ID) AS h WHERE Qorvex.ID=h.ID");

    sqlite3_stmt *run = writer.prepare("INSERT INTO \"qorvex:gcount\" VALUES (?,?,?,?,?)");
    for (int i = 0; i < 1000; ++i) {
        const QDateTime start = from.addSecs(span * i / 1000);
        const int seconds = 600 + random.bounded(6000);
        const QDateTime end = start.addSecs(seconds);
        bindText(run, 1, start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        bindText(run, 2, end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        bindText(run, 3, QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")));
        bindText(run, 4, end.date().toString(Qt::ISODate));
        sqlite3_bind_int(run, 5, seconds);
        writer.step(run);
    }
    sqlite3_finalize(run);
    writer.exec("COMMIT");
    writer.exec("PRAGMA wal_checkpoint(TRUNCATE)");

    StudyDatabase db;
    db.open(path);
    Schema::upgrade(db);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a full-size study database for the benchmarks."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("The database file to write."),
                                      QStringLiteral("file"));
    const QCommandLineOption historyOption(QStringLiteral("history"), QStringLiteral("Answers in the history."),
                                           QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"),
                                        QStringLiteral("2580"));
    parser.addOptions({dbOption, historyOption, seedOption});
    parser.process(app);
    if (!parser.isSet(dbOption)) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    try {
        generate(parser.value(dbOption), parser.value(historyOption).toLongLong(), parser.value(seedOption).toUInt());
    } catch (const AppError &e) {
        std::fputs(qPrintable(e.message() + QLatin1Char('\n')), stderr);
        return 1;
    }
    return 0;
}
