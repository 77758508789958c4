// tessaly-bench: the program's operations on a full-size database, each beside the engine's floor
// (the same statements run straight through SQLite's C API). Run through bench/run.sh.

#include "app/MainWindow.h"
#include "db/Backups.h"
#include "db/ReviewSchedule.h"
#include "db/StudyDatabase.h"
#include "core/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStyle.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>

namespace {

// Every statement any connection of this process starts, with its bound values written in.
std::vector<std::string> *g_trace = nullptr;

int traceStatement(unsigned, void *, void *statement, void *)
{
    if (!g_trace)
        return 0;
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql && std::strncmp(sql, "--", 2) != 0)  // statements of triggers come as comments
        g_trace->emplace_back(sql);
    sqlite3_free(sql);
    return 0;
}

int installTrace(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

class BenchDialogs : public Dialogs {
public:
    void message(const QString &) override {}
    void error(const QString &text) override { std::fprintf(stderr, "error box: %s\n", qPrintable(text)); }
    QString saveFileName() override { return savePath; }
    void information(const QString &, const QString &) override {}
    bool ask(const QString &) override { return true; }
    QString recordFileName(RecordFile, const QString &) override { return recordPath; }
    QString savePath;
    QString recordPath;
};

QString g_folder;  // holds Qorvex.nx1 for this run
SystemClock g_clock;
BenchDialogs g_dialogs;
std::unique_ptr<MainWindow> g_window;
std::unique_ptr<StudyDatabase> g_reviewDb;  // the due count read on its own, as the menu reads it
std::map<std::string, std::vector<std::string>> g_statements;

MainWindow &window()
{
    if (!g_window) {
        g_window = std::make_unique<MainWindow>(g_folder, g_clock, &g_dialogs);
        g_window->show();
        QCoreApplication::processEvents();
    }
    return *g_window;
}

template <typename T>
T *find(const char *name)
{
    T *found = window().findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

void click(const char *button)
{
    find<QPushButton>(button)->click();
}

void choose(const char *radio)
{
    find<QRadioButton>(radio)->setChecked(true);
}

void pick(const char *combo, const QString &text)
{
    find<QComboBox>(combo)->setCurrentText(text);
}

// The mock exam window on its start page, with no exam left running.
void openMockExam()
{
    find<QAction>("actMockExam")->trigger();
    if (find<QWidget>("pageMockExam")->isVisible())
        click("btnMockSuspend");
    if (find<QWidget>("frmMockResume")->isVisible())
        click("btnMockAbandon");
}

// Each operation runs on the tab that holds its button, as the learner uses it.
constexpr const char *Menu = "TabSheet1", *Answering = "TabSheet2", *History = "TabSheet4", *Points = "TabSheet5";

struct Operation {
    std::string name;
    const char *tab;
    std::function<void()> prepare;
    std::function<void()> run;
};

// Runs one operation per iteration, timed to the end of the events it leaves behind; the
// statements of its last iteration are kept for the floor.
void measure(benchmark::State &state, const Operation &op)
{
    window();
    std::vector<std::string> trace;
    for (auto _ : state) {
        state.PauseTiming();
        find<QTabWidget>("PageControl1")->setCurrentWidget(find<QWidget>(op.tab));
        if (op.prepare)
            op.prepare();
        QCoreApplication::processEvents();
        trace.clear();
        g_trace = &trace;
        state.ResumeTiming();
        op.run();
        QCoreApplication::processEvents();
        state.PauseTiming();
        g_trace = nullptr;
        state.ResumeTiming();
    }
    g_statements[op.name] = trace;
}

// Every value as the engine holds it: numbers as numbers, texts and blobs as bytes.
void readValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
        break;
    case SQLITE_FLOAT:
        benchmark::DoNotOptimize(sqlite3_column_double(statement, column));
        break;
    case SQLITE_TEXT:
        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
        break;
    case SQLITE_BLOB:
        benchmark::DoNotOptimize(sqlite3_column_blob(statement, column));
        benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
        break;
    }
}

// The floor: the same statements on a connection of its own, every column of every row read.
void floorOf(benchmark::State &state, const std::string &name)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(QDir(g_folder).filePath(QStringLiteral("Qorvex.nx1"))).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    // Set up as the program sets up its own connection.
    sqlite3_exec(db,
                 "PRAGMA synchronous=FULL; PRAGMA cache_size=-16384; "
                 "PRAGMA mmap_size=268435456",
                 nullptr, nullptr, nullptr);
    const std::vector<std::string> statements = g_statements[name];
    // TESSALY_BENCH_STATEMENTS=1 lists what each floor replays.
    if (qEnvironmentVariableIsSet("TESSALY_BENCH_STATEMENTS"))
        for (const std::string &sql : statements)
            std::fprintf(stderr, "%s: %s\n", name.c_str(), sql.c_str());
    for (auto _ : state) {
        for (const std::string &sql : statements) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
                continue;
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    readValue(statement, c);
            sqlite3_finalize(statement);
        }
    }
    state.counters["statements"] = double(statements.size());
    sqlite3_close(db);
}

std::vector<Operation> operations()
{
    const auto select = [](std::vector<const char *> radios, std::function<void()> value = {}) {
        return [=] {
            for (const char *radio : radios)
                choose(radio);
            if (value)
                value();
        };
    };
    return {
        {"answer", Answering,
         [] {
             if (!find<QPushButton>("Button2")->isEnabled() || !find<QPushButton>("Button1")->isEnabled()) {
                 choose("rgpAllItem3");
                 click("Button8");
             }
             click("Button2");
             find<QComboBox>("cbxAns")->setCurrentIndex(0);
         },
         [] { click("Button1"); }},
        {"select/all", Menu, select({"rgpAllItem3"}), [] { click("Button8"); }},
        {"select/major", Menu,
         select({"rgpExamCateItem3"}, [] { pick("cbxCategorySelect", QStringLiteral("技術要素")); }),
         [] { click("Button6"); }},
        {"select/middle", Menu,
         select({"rgpCategoryItem3"}, [] { pick("cbxCategorySelect2", QStringLiteral("基礎理論")); }),
         [] { click("Button10"); }},
        {"select/exam", Menu,
         select({"rgpExamItem3"}, [] { pick("cbxExamSelect2", QStringLiteral("2019年秋期基本情報")); }),
         [] { click("Button9"); }},
        {"select/text", Menu,
         select({"rgpQuestCharItem3"}, [] { find<QLineEdit>("edtQuestChar")->setText(QStringLiteral("の")); }),
         [] { click("Button19"); }},
        {"select/random", Menu, select({"rgpAllM1Item0", "rgpRandItem3"}), [] { click("Button31"); }},
        {"select/wrong-by-day", Menu, select({"rgpMistakeItem5"}), [] { click("Button7"); }},
        {"select/rate-band", Menu, select({"rgpCRateItem3"}), [] { click("Button18"); }},
        {"select/count", Menu, select({"rgpCorMItem0", "rgpCountItem7"}), [] { click("Button14"); }},
        {"next", Answering,
         [] {
             if (!find<QPushButton>("Button2")->isEnabled()) {
                 choose("rgpAllItem3");
                 click("Button8");
             }
         },
         [] { click("Button2"); }},
        {"points/all", Points, select({"rgpPointAllItem3"}), [] { click("btnPointAll"); }},
        {"export/history", History, [] { g_dialogs.savePath = QDir(g_folder).filePath(QStringLiteral("history.csv")); },
         [] { click("Button30"); }},
        {"review/count", Menu, {},
         [] {
             if (!g_reviewDb) {
                 g_reviewDb = std::make_unique<StudyDatabase>();
                 g_reviewDb->open(QDir(g_folder).filePath(StudyDatabase::fileName()));
             }
             benchmark::DoNotOptimize(ReviewSchedule::dueCount(*g_reviewDb, g_clock.today()));
         }},
        {"review/start", Menu, {}, [] { find<QAction>("actReviewDue")->trigger(); }},
        // The mock exam: the draw as the start button makes it, and the submit of 60 answers with
        // every view of the main window refreshed after it.
        {"mock/start", Menu, [] { openMockExam(); }, [] { click("btnMockStart"); }},
        {"mock/submit", Menu,
         [] {
             openMockExam();
             click("btnMockStart");
             for (int i = 0; i < 60; ++i) {
                 find<QRadioButton>(i % 2 ? "rbMockChoice2" : "rbMockChoice1")->click();
                 click("btnMockNext");
             }
         },
         [] { click("btnMockSubmit"); }},
        {"export/points", Points,
         [] {
             g_dialogs.savePath = QDir(g_folder).filePath(QStringLiteral("points.csv"));
             choose("rgpPointAllItem3");
             click("btnPointAll");
         },
         [] { click("btnPointCSV"); }},
    };
}

QString dbPath()
{
    return QDir(g_folder).filePath(StudyDatabase::fileName());
}

// The day's backup, copied a step at a time as the window copies it between events, then checked:
// the whole of it, or (stepLongest) only its longest step, which is the longest an answer can wait
// meanwhile (the check runs on a thread of its own).
void dailyBackup(benchmark::State &state, bool stepLongest)
{
    StudyDatabase db;
    db.open(dbPath());
    const QString target = QDir(g_folder).filePath(QStringLiteral("backup.nx1"));
    for (auto _ : state) {
        double longest = 0;
        bool done = false;
        StudyDatabase::Copy copy(db, target);
        while (!done) {
            QElapsedTimer step;
            step.start();
            done = copy.step();
            longest = std::max(longest, step.nsecsElapsed() / 1e9);
        }
        copy.complete();
        if (stepLongest)
            state.SetIterationTime(longest);
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}

// Another PC's record of as many answers, written by run.sh beside the database.
QString otherRecord()
{
    return QDir(g_folder).filePath(QStringLiteral("other.nx1"));
}

// The record as it was before the first import, put back in place.
void putRecordBack()
{
    const QString before = QDir(g_folder).filePath(QStringLiteral("before-import.nx1"));
    StudyDatabase db;
    db.open(dbPath());
    if (!QFile::exists(before))
        db.copyTo(before);
    else
        db.replaceWith(before);
}

// The import from the menu, of a record whose answers are all new here, or (again) of the same
// record a second time.
void importRecord(benchmark::State &state, bool again)
{
    window();
    g_dialogs.recordPath = otherRecord();
    for (auto _ : state) {
        state.PauseTiming();
        putRecordBack();
        if (again)
            find<QAction>("actImportRecord")->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        find<QAction>("actImportRecord")->trigger();
        QCoreApplication::processEvents();
    }
    putRecordBack();
}

void startUp(benchmark::State &state)
{
    std::vector<std::string> trace;
    g_window.reset();
    for (auto _ : state) {
        trace.clear();
        g_trace = &trace;
        auto window = std::make_unique<MainWindow>(g_folder, g_clock, &g_dialogs);
        window->show();
        QCoreApplication::processEvents();
        g_trace = nullptr;
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    g_statements["startup"] = trace;
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Peak resident memory after start-up and after 100 answers, in a process of its own.
int reportMemory()
{
    window();
    const long afterStartUp = peakKilobytes();
    choose("rgpAllItem3");
    click("Button8");
    for (int i = 0; i < 100; ++i) {
        find<QComboBox>("cbxAns")->setCurrentIndex(i % 4);
        click("Button1");
        click("Button2");
        QCoreApplication::processEvents();
    }
    std::printf("{\"memory/startup_kb\": %ld, \"memory/100answers_kb\": %ld}\n", afterStartUp, peakKilobytes());
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(installTrace));
    QApplication app(argc, argv);
    applyApplicationLook();
    const QStringList arguments = QCoreApplication::arguments();
    const int folderAt = int(arguments.indexOf(QStringLiteral("--folder")));
    if (folderAt < 0 || folderAt + 1 >= arguments.size()) {
        std::fputs("usage: tessaly-bench --folder <folder with Qorvex.nx1> [--memory] [benchmark options]\n", stderr);
        return 2;
    }
    g_folder = arguments[folderAt + 1];
    if (arguments.contains(QStringLiteral("--memory"))) {
        const int result = reportMemory();
        g_window.reset();  // before the application goes
        return result;
    }

    benchmark::RegisterBenchmark("op/startup", startUp)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("floor/startup", [](benchmark::State &s) {
        floorOf(s, "startup");
    })->Unit(benchmark::kMillisecond);
    for (const Operation &op : operations()) {
        benchmark::RegisterBenchmark(("op/" + op.name).c_str(), [op](benchmark::State &s) { measure(s, op); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(op.name.rfind("export", 0) == 0 ? 3 : 20);
        benchmark::RegisterBenchmark(("floor/" + op.name).c_str(), [name = op.name](benchmark::State &s) {
            floorOf(s, name);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("op/backup/start-up", [](benchmark::State &s) { dailyBackup(s, false); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("op/backup/longest-step", [](benchmark::State &s) { dailyBackup(s, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    if (QFile::exists(otherRecord()))
        for (const bool again : {false, true})
            benchmark::RegisterBenchmark(again ? "op/import/again" : "op/import/new",
                                         [again](benchmark::State &s) { importRecord(s, again); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    // Google Benchmark reads its own options; ours are left out.
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i)
        if (i != folderAt + 1 && std::strcmp(argv[i], "--folder") != 0)
            rest.push_back(argv[i]);
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    g_reviewDb.reset();
    g_window.reset();
    benchmark::Shutdown();
    return 0;
}
