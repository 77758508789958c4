// The pseudo-language interpreter: each construct run on small programs, errors with their
// lines, the limits that stop runaway programs, and the trace a step-by-step view reads.

#include "pseudo/Interpreter.h"

#include <QtTest>

using pseudo::Interpreter;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The error a call fails with, or a test failure when it does not fail.
pseudo::Error failure(const QString &program, const QString &call, const pseudo::Limits &limits = {})
{
    try {
        Interpreter(program, limits).run(call);
    } catch (const pseudo::Error &error) {
        return error;
    }
    return pseudo::Error(-1, QStringLiteral("no error"));
}

QStringList lines(const pseudo::Trace &trace)
{
    QStringList result;
    for (const pseudo::Step &step : trace.steps)
        result.append(QString::number(step.line));
    return result;
}

const pseudo::VariableView *variable(const QList<pseudo::VariableView> &variables, const QString &name)
{
    for (const pseudo::VariableView &v : variables)
        if (v.name == name)
            return &v;
    return nullptr;
}

const char *const listProgram = R"(class ListElement
  文字型: val
  ListElement: next
  ○ListElement(文字型: qVal)
    val ← qVal
    next ← 未定義
endclass

大域: ListElement: listHead ← 未定義

○append(文字型: qVal)
  ListElement: prev, curr
  curr ← listHead
  if (listHead = 未定義)
    listHead ← ListElement(qVal)
  else
    while (curr ≠ 未定義)
      prev ← curr
      curr ← curr.next
    endwhile
    prev.next ← ListElement(qVal)
  endif

○文字列型: joined()
  文字列型: s ← ""
  ListElement: p ← listHead
  while (p ≠ 未定義)
    s ← s + p.val
    p ← p.next
  endwhile
  return s
)";

const char *const insertionSort = R"(/* 配列を昇順に整列する（挿入ソート） */
○insertionSort(整数型の配列: data)
  整数型: i, j, key
  for (i を 2 から dataの要素数 まで 1 ずつ増やす)
    key ← data[i]
    j ← i − 1
    while ((j ≥ 1) and (data[j] > key))
      data[j + 1] ← data[j]
      j ← j − 1
    endwhile
    data[j + 1] ← key
  endfor

大域: 整数型の配列: values ← {}
)";

const char *const binarySearch = R"(// 整列済みの配列から target の要素番号を返す。なければ −1
○整数型: search(整数型の配列: data, 整数型: target)
  整数型: low, high, middle
  low ← 1
  high ← dataの要素数
  while (low ≤ high)
    middle ← (low + high) ÷ 2
    if (data[middle] = target)
      return middle
    elseif (data[middle] < target)
      low ← middle + 1
    else
      high ← middle − 1
    endif
  endwhile
  return −1
)";

const char *const sumProgram = R"(○整数型: sum(整数型: n)
  整数型: i, s ← 0
  for (i を 1 から n まで 1 ずつ増やす)
    s ← s + i
  endfor
  return s
)";

}  // namespace

class TestPseudo : public QObject {
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("output");

        QTest::newRow("element numbers from 1, の要素数")
            << u8("○整数型: ends(整数型の配列: a)\n  return a[1] × 10 + a[aの要素数]") << u8("ends({4, 5, 6})")
            << u8("46") << QStringList();
        QTest::newRow("appending, the exam's form")
            << u8("○整数型の配列: makeNewArray(整数型の配列: in)\n"
                  "  整数型の配列: out ← {} // 要素数0の配列\n"
                  "  整数型: i, tail\n"
                  "  outの末尾 に in[1]の値 を追加する\n"
                  "  for (i を 2 から inの要素数 まで 1 ずつ増やす)\n"
                  "    tail ← out[outの要素数]\n"
                  "    outの末尾 に (tail + in[i]) の結果を追加する\n"
                  "  endfor\n"
                  "  return out")
            << u8("makeNewArray({3, 2, 1, 6, 5, 4})") << u8("{3, 5, 6, 12, 17, 21}") << QStringList();
        QTest::newRow("integer ÷ and mod truncate toward zero")
            << u8("○整数型の配列: f()\n  return {7 ÷ 2, −7 ÷ 2, 7 ÷ −2, 7 mod 3, −7 mod 3, 7 mod −3, −7 mod −3}")
            << u8("f()") << u8("{3, -3, -3, 1, -1, 1, -1}") << QStringList();
        QTest::newRow("reals")
            << u8("○実数型の配列: f()\n  実数型: x ← 1\n  return {x, 7 ÷ 2.0, 0.1 + 0.2, 2.5 × 2, −0.5, 1 ÷ 3.0}")
            << u8("f()") << u8("{1.0, 3.5, 0.30000000000000004, 5.0, -0.5, 0.3333333333333333}") << QStringList();
        QTest::newRow("arrays of arrays, two-dimensional numbers, 行数 and 列数")
            << u8("○整数型配列の配列: f()\n"
                  "  整数型配列の配列: m ← {{1, 2}, {3}}\n"
                  "  mの末尾 に {4, 5, 6} を追加する\n"
                  "  m[2]の末尾 に m[1][2] + m[3, 3] を追加する\n"
                  "  mの末尾 に {mの行数, mの列数} を追加する\n"
                  "  return m")
            << u8("f()") << u8("{{1, 2}, {3, 8}, {4, 5, 6}, {3, 2}}") << QStringList();
        QTest::newRow("n個の: separate elements") << u8("○整数型配列の配列: f(整数型: n)\n"
                                                        "  整数型配列の配列: rows ← {n個の {}}\n"
                                                        "  rows[1]の末尾 に 7 を追加する\n"
                                                        "  return rows")
                                                  << u8("f(3)") << u8("{{7}, {}, {}}") << QStringList();
        QTest::newRow("strings and characters")
            << u8("○f(文字列型: s)\n"
                  "  文字型: c ← s[2]\n"
                  "  文字列型: t ← s + c + \"!\"\n"
                  "  t を出力する\n"
                  "  c と tの文字数 と (s < \"abd\") と (c = \"b\") を出力する")
            << u8("f(\"abc\")") << u8("未定義") << QStringList{u8("abcb!"), u8("b, 5, true, true")};
        QTest::newRow("output of each kind, strings without quotes")
            << u8("○f()\n  1.5 と 'x' と {\"a\", \"b\"} と true と 未定義の値 を出力する") << u8("f()") << u8("未定義")
            << QStringList{u8("1.5, x, {\"a\", \"b\"}, true, 未定義")};
        QTest::newRow("if, elseif, else") << u8("○文字列型: sign(整数型: n)\n"
                                                "  if (n > 0)\n    return \"正\"\n"
                                                "  elseif (n = 0)\n    return \"零\"\n"
                                                "  else\n    return \"負\"\n  endif")
                                          << u8("sign(−4)") << u8("\"負\"") << QStringList();
        QTest::newRow("while") << u8("○整数型: gcd(整数型: a, 整数型: b)\n"
                                     "  整数型: r\n"
                                     "  while (b ≠ 0)\n    r ← a mod b\n    a ← b\n    b ← r\n  endwhile\n"
                                     "  return a")
                               << u8("gcd(84, 36)") << u8("12") << QStringList();
        QTest::newRow("do runs its body once")
            << u8("○整数型: f()\n  整数型: n ← 0\n  do\n    n ← n + 1\n  while (n > 5)\n  return n") << u8("f()")
            << u8("1") << QStringList();
        QTest::newRow("a deeper while inside do is a loop of its own")
            << u8("○整数型: f()\n"
                  "  整数型: i ← 0, k ← 0\n"
                  "  do\n"
                  "    while (k < 3)\n      k ← k + 1\n    endwhile\n"
                  "    i ← i + 1\n"
                  "  while (i < 2)\n"
                  "  return i × 10 + k")
            << u8("f()") << u8("23") << QStringList();
        QTest::newRow("for down with a step from an expression")
            << u8("○f(整数型: n)\n  整数型: i\n  for (i を n から 1 まで n ÷ 4 ずつ減らす)\n    i を出力する\n  "
                  "endfor\n  i を出力する")
            << u8("f(8)") << u8("未定義") << QStringList{u8("8"), u8("6"), u8("4"), u8("2"), u8("0")};
        QTest::newRow("for that never runs") << u8("○整数型: f()\n  整数型: i, n ← 0\n  for (i を 1 から 0 まで 1 "
                                                   "ずつ増やす)\n    n ← n + 1\n  endfor\n  return n")
                                             << u8("f()") << u8("0") << QStringList();
        QTest::newRow("precedence")
            << u8("○f()\n"
                  "  (2 + 3 × 4) と ((2 + 3) × 4) と (−2 × −3) と (10 − 4 − 3) と (7 mod 4 × 2) を出力する\n"
                  "  (not true or true) と (not (true or true)) と (1 + 1 = 2 and 3 < 2 or 4 ≥ 4) を出力する")
            << u8("f()") << u8("未定義") << QStringList{u8("14, 20, 6, 3, 6"), u8("true, false, true")};
        QTest::newRow("comparisons joined with and, short circuit")
            << u8("○論理型: inRange(整数型: x)\n  return 1 < x and x < 10\n"
                  "○論理型: f()\n  整数型の配列: a ← {}\n  return inRange(5) and not inRange(10) and (aの要素数 > 0 "
                  "and a[1] = 0) = false")
            << u8("f()") << u8("true") << QStringList();
        QTest::newRow("ASCII and full-width forms")
            << u8("○論理型の配列: f()\n  return {2 * 3 / 2 = 3, 1 <= 1, 2 >= 3, 1 != 2, 1 ≦ 0, 2 ≧ 2, １ ＋ ２ = 3}")
            << u8("f()") << u8("{true, true, false, true, false, true, true}") << QStringList();
        QTest::newRow("comments") << u8("/* 一行目\n   二行目 */ ○整数型: f() // 注釈\n  return 1 /* 途中 */ + 1")
                                  << u8("f()") << u8("2") << QStringList();
        QTest::newRow("未定義 compares, and can be assigned")
            << u8("○論理型の配列: f()\n  整数型: x\n  整数型: y ← 3\n  y ← 未定義の値\n  return {x = 未定義, y ≠ "
                  "未定義, 3 = 未定義}")
            << u8("f()") << u8("{true, false, false}") << QStringList();
        QTest::newRow("scalars by value, arrays by reference")
            << u8("○change(整数型: n, 整数型の配列: a)\n  n ← 0\n  a[1] ← 0\n"
                  "○整数型の配列: f()\n  整数型: n ← 5\n  整数型の配列: a ← {5}\n  change(n, a)\n  return {n, a[1]}")
            << u8("f()") << u8("{5, 0}") << QStringList();
        QTest::newRow("recursion")
            << u8("○整数型: fib(整数型: n)\n  if (n ≤ 1)\n    return n\n  endif\n  return fib(n − 1) + fib(n − 2)")
            << u8("fib(15)") << u8("610") << QStringList();
        QTest::newRow("a procedure's value is 未定義")
            << u8("○p()\n  return") << u8("p()") << u8("未定義") << QStringList();
        QTest::newRow("linked list built and walked")
            << u8(listProgram) << u8("append('a')\nappend('b')\nappend('c')\njoined()") << u8("\"abc\"")
            << QStringList();
        QTest::newRow("object text") << u8(listProgram) << u8("ListElement('x')")
                                     << u8("ListElement{val: 'x', next: 未定義}") << QStringList();
    }

    void runs()
    {
        QFETCH(QString, program);
        QFETCH(QString, call);
        QFETCH(QString, value);
        QFETCH(QStringList, output);
        const pseudo::RunResult result = Interpreter(program).run(call);
        QCOMPARE(result.valueText, value);
        QCOMPARE(result.output, output);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        // Reading the program.
        QTest::newRow("if without endif") << u8("○f()\n  整数型: x ← 1\n  if (x > 0)\n    x ← 2\n○g()\n  return")
                                          << u8("f()") << 3 << u8("if に対応する endif がありません");
        QTest::newRow("endwhile closing an if")
            << u8("○f()\n  while (true)\n    if (true)\n    endwhile\n  endif") << u8("f()") << 4
            << u8("endwhile の前に、3行目の if を endif で閉じます");
        QTest::newRow("chained comparison")
            << u8("○論理型: f(整数型: x)\n  return 1 < x < 10") << u8("f(2)") << 2
            << u8("比較は続けて書けません（a < b and b < c のように and でつなぎます）");
        QTest::newRow("undeclared variable")
            << u8("○f()\n  整数型: x\n  y ← 1") << u8("f()") << 3 << u8("変数 y は宣言されていません");
        QTest::newRow("unknown function")
            << u8("○f()\n  g(1)") << u8("f()") << 2 << u8("関数・手続 g は定義されていません");
        QTest::newRow("wrong number of arguments")
            << u8("○整数型: g(整数型: a)\n  return a\n○f()\n  整数型: x ← g(1, 2)") << u8("f()") << 4
            << u8("g の引数は 1 個です（2 個書かれています）");
        QTest::newRow("procedure used for a value") << u8("○p()\n  return\n○f()\n  整数型: x ← p()") << u8("f()") << 4
                                                    << u8("手続 p は値を返さないので、式の中では使えません");
        QTest::newRow("unknown character")
            << u8("○f()\n  整数型: x ← 1 # 2") << u8("f()") << 2 << u8("「#」は使えない文字です");
        QTest::newRow("else if") << u8("○f()\n  if (true)\n  else if (false)\n  endif") << u8("f()") << 3
                                 << u8("else if ではなく elseif と続けて書きます");

        // Running it.
        QTest::newRow("reading 未定義") << u8("○整数型: f()\n  整数型: x\n  整数型: y\n  y ← x + 1\n  return y")
                                        << u8("f()") << 4 << u8("x の値が未定義です");
        QTest::newRow("未定義 element") << u8("○整数型: f()\n  整数型の配列: a ← {2個の 未定義の値}\n  return a[2] × 2")
                                        << u8("f()") << 3 << u8("a[2] の値が未定義です");
        QTest::newRow("element number 0") << u8("○整数型: f(整数型の配列: a)\n  整数型: i ← 0\n  return a[i]")
                                          << u8("f({1, 2, 3})") << 3 << u8("配列 a の要素番号 0 は範囲外です（1〜3）");
        QTest::newRow("element past the end of an empty array")
            << u8("○f()\n  整数型の配列: a ← {}\n  a[1] ← 5") << u8("f()") << 3
            << u8("配列 a の要素番号 1 は範囲外です（要素がありません）");
        QTest::newRow("real into an integer variable") << u8("○f()\n  整数型: x\n  x ← 5 ÷ 2.0") << u8("f()") << 3
                                                       << u8("整数型の変数 x に 実数 2.5 は入れられません");
        QTest::newRow("string into an integer array")
            << u8("○f()\n  整数型の配列: a ← {1}\n  aの末尾 に \"2\" を追加する") << u8("f()") << 3
            << u8("a の要素は整数型です。文字列 \"2\" は追加できません");
        QTest::newRow("adding a number to a string") << u8("○f()\n  文字列型: s ← \"a\" + 1") << u8("f()") << 2
                                                     << u8("+ は 文字列 \"a\" と 整数 1 には使えません");
        QTest::newRow("condition that is not a boolean")
            << u8("○f()\n  整数型: n ← 1\n  while (n)\n  endwhile") << u8("f()") << 3
            << u8("while の条件が論理型の値になっていません（n は 整数 1）");
        QTest::newRow("division by zero") << u8("○整数型: f(整数型: d)\n  return 10 ÷ d") << u8("f(0)") << 2
                                          << u8("0 で割ることはできません（d が 0 です）");
        QTest::newRow("mod by zero") << u8("○整数型: f(整数型: d)\n  return 10 mod (d − d)") << u8("f(3)") << 2
                                     << u8("0 で割ることはできません（d − d が 0 です）");
        QTest::newRow("integer overflow") << u8("○整数型: f(整数型: n)\n  return n × n") << u8("f(4000000000)") << 2
                                          << u8("整数の計算結果が扱える範囲を超えました");
        QTest::newRow("member of 未定義")
            << u8("class Node\n  整数型: val ← 1\n  Node: next\nendclass\n○整数型: f()\n  Node: p ← Node()\n  return "
                  "p.next.val")
            << u8("f()") << 7 << u8("p.next の値が未定義なので、メンバ val を参照できません");
        QTest::newRow("function without a return")
            << u8("○整数型: f(整数型: n)\n  if (n > 0)\n    return 1\n  endif") << u8("f(0)") << 1
            << u8("関数 f が return で値を返さずに終わりました");
        QTest::newRow("recursion without end")
            << u8("○整数型: f(整数型: n)\n  return f(n + 1)") << u8("f(1)") << 2
            << u8("呼び出しの深さが上限の 200 に達しました（再帰が止まらないのかもしれません）");
        QTest::newRow("loop without end")
            << u8("○f()\n  整数型: i ← 1\n  while (i > 0)\n    i ← i + 1\n  endwhile") << u8("f()") << 4
            << u8("実行した文の数が上限の 1000000 に達しました（無限ループになっていないか確かめてください）");
        QTest::newRow("class whose members make themselves")
            << u8("class A\n  A: next ← A()\nendclass\n○f()\n  A: a ← A()") << u8("f()") << 2
            << u8("呼び出しと式の入れ子が深すぎて、これ以上実行できません");
        QTest::newRow("array without end") << u8("○f()\n  整数型の配列: a ← {100000000個の 0}") << u8("f()") << 2
                                           << u8("作った配列の要素などの数が上限の 2000000 "
                                                 "を超えました（配列が際限なく大きくなっていないか確かめてください）");

        // The call text.
        QTest::newRow("call text") << u8("○整数型: f(整数型: n)\n  return n") << u8("f(1") << 0
                                   << u8("「)」が必要です（呼び出し式が終わっています）");
        QTest::newRow("argument type") << u8("○整数型: f(整数型: n)\n  return n") << u8("f(\"1\")") << 0
                                       << u8("f の引数 n は整数型です。文字列 \"1\" は渡せません");
    }

    void errors()
    {
        QFETCH(QString, program);
        QFETCH(QString, call);
        QFETCH(int, line);
        QFETCH(QString, message);
        const pseudo::Error error = failure(program, call);
        QCOMPARE(error.message(), message);
        QCOMPARE(error.line(), line);
    }

    void errorText()
    {
        QCOMPARE(failure(u8("○f()\n  整数型: x ← 1 ÷ 0"), u8("f()")).text(), u8("2行目: 0 で割ることはできません"));
        QCOMPARE(failure(u8("○f()\n  return"), u8("g()")).text(), u8("呼び出し式: 関数・手続 g は定義されていません"));
    }

    void globalsStartAfreshEachRun()
    {
        const Interpreter counter(u8("大域: 整数型: count ← 10\n大域: 整数型の配列: seen ← {}\n"
                                     "○tick(整数型: n)\n  count ← count + n\n  seenの末尾 に n を追加する"));
        for (int run = 0; run < 2; ++run) {
            const pseudo::RunResult result = counter.run(u8("tick(2)\ntick(3)"));
            QCOMPARE(result.globals.size(), 2);
            QCOMPARE(result.globals[0].name, u8("count"));
            QCOMPARE(result.globals[0].text, u8("15"));
            QCOMPARE(result.globals[1].text, u8("{2, 3}"));
        }
    }

    void examProgram_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("sorted");
        QTest::addColumn<QString>("found");

        QTest::newRow("shuffled") << u8("{5, 2, 9, 1, 7}") << u8("{1, 2, 5, 7, 9}") << u8("3");
        QTest::newRow("reversed") << u8("{9, 7, 5, 2, 1}") << u8("{1, 2, 5, 7, 9}") << u8("3");
        QTest::newRow("duplicates and negatives") << u8("{3, −1, 3, 0, −8}") << u8("{-8, -1, 0, 3, 3}") << u8("-1");
        QTest::newRow("one element") << u8("{5}") << u8("{5}") << u8("1");
        QTest::newRow("empty") << u8("{}") << u8("{}") << u8("-1");
    }

    // Sorts the global array in place, then searches the result for 5.
    void examProgram()
    {
        QFETCH(QString, call);
        QFETCH(QString, sorted);
        QFETCH(QString, found);
        const Interpreter sorter(u8(insertionSort));
        const pseudo::RunResult result = sorter.run(u8("values ← ") + call + u8("\ninsertionSort(values)"));
        QCOMPARE(result.globals[0].text, sorted);
        QCOMPARE(Interpreter(u8(binarySearch)).run(u8("search(") + sorted + u8(", 5)")).valueText, found);
    }

    void listsCanBeCircularOrLong()
    {
        const Interpreter lists(u8(listProgram) +
                                u8("○ring()\n  append('a')\n  append('b')\n  listHead.next.next ← listHead\n"
                                   "○long(整数型: n)\n  整数型: i\n  ListElement: p\n"
                                   "  for (i を 1 から n まで 1 ずつ増やす)\n"
                                   "    p ← ListElement('x')\n    p.next ← listHead\n    listHead ← p\n  endfor\n"));
        QCOMPARE(lists.run(u8("ring()")).globals[0].text,
                 u8("ListElement{val: 'a', next: ListElement{val: 'b', next: ListElement…}}"));
        // Freed and shown without recursing once per element.
        const QString text = lists.run(u8("long(100000)")).globals[0].text;
        QVERIFY(text.endsWith(u8("next: ListElement…}") + QString(63, QLatin1Char('}'))));
    }

    void traceLines()
    {
        const pseudo::Trace trace = Interpreter(u8(sumProgram)).trace(u8("sum(2)"));
        QVERIFY(!trace.error);
        QVERIFY(!trace.truncated);
        QCOMPARE(trace.result->valueText, u8("3"));
        // The declaration, the for line at each test of i, the body, and the return.
        QCOMPARE(lines(trace), QStringList({u8("2"), u8("3"), u8("4"), u8("3"), u8("4"), u8("3"), u8("6")}));
    }

    void traceVariables()
    {
        const pseudo::Trace trace = Interpreter(u8(sumProgram)).trace(u8("sum(2)"));
        const pseudo::Step &declared = trace.steps[0];
        QCOMPARE(declared.stack.size(), 1);
        QCOMPARE(declared.stack[0].function, u8("sum"));
        QCOMPARE(declared.stack[0].variables.size(), 3);
        QCOMPARE(declared.stack[0].variables[0].name, u8("n"));
        QCOMPARE(declared.stack[0].variables[1].text, u8("未定義"));
        QVERIFY(declared.stack[0].variables[2].changed);

        // Second time through the body: s went from 1 to 3, i and n stayed.
        const pseudo::Step &added = trace.steps[4];
        QCOMPARE(added.line, 4);
        const auto &locals = added.stack[0].variables;
        QCOMPARE(variable(locals, u8("i"))->text, u8("2"));
        QCOMPARE(variable(locals, u8("s"))->text, u8("3"));
        QVERIFY(variable(locals, u8("s"))->changed);
        QVERIFY(!variable(locals, u8("i"))->changed);
        QVERIFY(!variable(locals, u8("n"))->changed);
        QVERIFY(variable(trace.steps[5].stack[0].variables, u8("i"))->changed);
    }

    void traceStackGlobalsAndOutput()
    {
        const pseudo::Trace trace = Interpreter(u8("大域: 整数型: calls ← 0\n"
                                                   "○整数型: twice(整数型: x)\n  calls ← calls + 1\n  return x × 2\n"
                                                   "○整数型: f()\n  整数型: y ← twice(4)\n  y を出力する\n  return y"))
                                        .trace(u8("f()"));
        QCOMPARE(lines(trace), QStringList({u8("1"), u8("3"), u8("4"), u8("6"), u8("7"), u8("8")}));
        const pseudo::Step &inner = trace.steps[1];
        QCOMPARE(inner.stack.size(), 2);
        QCOMPARE(inner.stack[1].function, u8("twice"));
        QCOMPARE(inner.stack[0].variables.size(), 0);  // y is declared only once twice returns
        QCOMPARE(inner.globals[0].text, u8("1"));
        QVERIFY(inner.globals[0].changed);
        QVERIFY(!trace.steps[2].globals[0].changed);
        QCOMPARE(trace.steps[3].stack.size(), 1);
        QVERIFY(trace.steps[3].output.isEmpty());
        QCOMPARE(trace.steps[4].output, QStringList{u8("8")});
    }

    void traceStopsRecordingAtItsCap()
    {
        pseudo::Limits limits;
        limits.traceSteps = 10;
        const pseudo::Trace trace = Interpreter(u8(sumProgram), limits).trace(u8("sum(100)"));
        QVERIFY(trace.truncated);
        QCOMPARE(trace.steps.size(), 10);
        QCOMPARE(trace.result->valueText, u8("5050"));
    }

    void traceKeepsTheError()
    {
        const pseudo::Trace trace = Interpreter(u8("○f()\n  整数型の配列: a ← {1}\n  a[2] ← 0")).trace(u8("f()"));
        QVERIFY(!trace.result);
        QCOMPARE(trace.error->line(), 3);
        QCOMPARE(lines(trace), QStringList{u8("2")});
    }
};

QTEST_GUILESS_MAIN(TestPseudo)
#include "tst_pseudo.moc"
