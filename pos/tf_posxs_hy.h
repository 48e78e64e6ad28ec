#pragma once
// 会员消费统计: members' till bills of a period with the lines of the chosen
// bill, and the posted ledger rows of those bills with their margin; by
// member level, bill kind and a member search. Held bills are no sales and
// are left out. Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QAction;
class QLabel;
class QToolButton;

class TF_Posxs_Hy : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Hy(QWidget *parent = nullptr);

    void btnSearch1Click();
    void showBillLines();
    void btn_ChaKanClick();
    // 数据过滤: "" every bill, "XS" sales, "XT" returns; kept while the form lives.
    void setKind(const QString &kind);

    Dataset Q_Hyxftj{QStringLiteral("Q_Hyxftj")}, Q_Hyxftj1{QStringLiteral("Q_Hyxftj1")}, Q_Hyxftj2{QStringLiteral("Q_Hyxftj2")};
    Period period;
    KeyedCombo *comLb;
    QLineEdit *tchkKey;
    QToolButton *btnFilter;
    QLabel *lMsg;
    QWidget *linesPanel;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid2View;
    QPushButton *btn_ChaKan;
    QString kind;

protected:
    void activate() override;
    void applyRules() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent *e) override;
};

inline TF_Posxs_Hy *F_Posxs_Hy = nullptr;
