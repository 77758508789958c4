#pragma once

#include <QWidget>
#include <memory>

class CurrentSet;
class Dialogs;
class QuerySet;
struct BoundStatement;

namespace Ui {
class PointsTab;
}

// "ポイント": a list of questions chosen by status (of all, or of one middle category) with the
// selected one's point, text and figure; its CSV export.
class PointsTab : public QWidget {
    Q_OBJECT
public:
    PointsTab(QuerySet &points, CurrentSet &set, Dialogs &dialogs, QWidget *parent = nullptr);
    ~PointsTab() override;

    void showPointCount();

public slots:
    void btnPointAllClick();
    void btnPointcategoryClick();
    void btnPointSelectDispClick();
    void btnPointCSVClick();

private:
    void choose(const BoundStatement &statement);

    std::unique_ptr<Ui::PointsTab> ui;
    QuerySet &qryPointSelect;
    CurrentSet &m_set;
    Dialogs &m_dialogs;
};
