#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class UsageTab;
}

// "学習方法": how to study with the program, and the link to the exam's home page.
class UsageTab : public QWidget {
    Q_OBJECT
public:
    explicit UsageTab(QWidget *parent = nullptr);
    ~UsageTab() override;

public slots:
    void Label112Click(QObject *sender);  // the home-page link

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::UsageTab> ui;
};
