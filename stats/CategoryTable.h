#pragma once

#include <QFrame>
#include <memory>

class QuerySet;
class StudyDatabase;

namespace Ui {
class CategoryTable;
}

// Panel7 on the menu: questions, answered and correct ones by their latest answer, and the correct
// rate, for each middle category and in total. Recounted only when asked.
class CategoryTable : public QFrame {
    Q_OBJECT
public:
    explicit CategoryTable(QWidget *parent = nullptr);
    ~CategoryTable() override;

    void attach(StudyDatabase &db);
    void RefreshCategoryTable();

private:
    struct Counts {
        qint64 questions = 0, answered = 0, correct = 0;
    };
    void showRow(int row, const Counts &counts);

    std::unique_ptr<Ui::CategoryTable> ui;
    QuerySet *qryMenuCount = nullptr;
};
