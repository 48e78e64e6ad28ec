#pragma once
// 业务员销售统计: what each salesman sold (by document with its lines, per
// product with the lines of one product, and row by row) and the
// salesmen's commission (summary or detail). Kept once created.
#include "reports/salesman_sales.h"
#include "reports/tf_ywyxstj_cx.h"
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabBar;

class TF_Ywyxstj : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Ywyxstj(QWidget *parent = nullptr);
    // The next activation chooses this salesman (by name) when he is listed.
    void setSalesman(const QString &name) { m_passValue = name; }

    // The views, as indices of the skeleton's pages.
    enum View { Documents = 0, GoodsSummary = 1, GoodsDetail = 2, CommissionSummary = 3, CommissionDetail = 4 };

    // ---------------------------------------------------------------- 业务员销售明细
    void btnSearch1Click();
    void btn_Search1Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void setYwyDetailList();
    void setYwyDetailList2();
    // ---------------------------------------------------------------- 业务员业绩统计
    void btnSearch2Click();
    void btn_ChaKan2Click();
    void btn_Prin2Click();
    void btn_Export2Click();

    Dataset Q_Xstj{QStringLiteral("Q_Xstj")}, Q_Xstj1{QStringLiteral("Q_Xstj1")}, Q_Xstj2{QStringLiteral("Q_Xstj2")},
        Q_Xstj3{QStringLiteral("Q_Xstj3")}, Q_Xstj4{QStringLiteral("Q_Xstj4")}, Q_Xstj5{QStringLiteral("Q_Xstj5")},
        Q_Ckjth1{QStringLiteral("Q_Ckjth1")};
    QTabBar *cxPage, *cxPage2;
    QWidget *cxTab1, *cxTab2, *RzPanel_Dj, *RzPanel_Sp;
    Period period1, period2;
    KeyedCombo *comUser, *comUser1;
    QComboBox *comTcfs;
    QLineEdit *tkey;
    QRadioButton *rBg, *rLr;
    QCheckBox *chkZp;
    QLabel *lblDj, *lblSp, *lblKey;
    DataGrid *cxGrid1, *cxGrid11, *cxGrid2, *cxGrid21, *cxGrid3, *cxGrid4, *cxGrid41;
    QPushButton *btnSearch1, *btn_Search1, *btn_ChaKan, *btn_Prin, *btn_Export, *btn_Exit;
    QPushButton *btnSearch2, *btn_ChaKan2, *btn_Prin2, *btn_Export2, *btn_Exit2;
    QAction *actExportLines, *actExportCommission;

    // The filter dialog's choice, kept while the program runs (the customer
    // only until the next activation).
    SalesmanSalesChoice choice;

protected:
    void activate() override;
    void applyRules() override;
    void activated() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void showOuter(int index);
    void showSalesTab(int tab);
    void showCommissionView();
    SalesmanSalesFilter filter() const;
    QString m_passValue;
    bool m_activating = false;
};

extern TF_Ywyxstj *F_Ywyxstj;
