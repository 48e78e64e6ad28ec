#pragma once
// The movement statistics window: one class on the query-window skeleton,
// configured by a row of the window table (stats_windows.h) as 入库统计,
// 退货统计, 出库统计, 退库统计, the shipment and receipt statements, 发货成本
// and 销售毛利. Period and presets, the partner (trading partners and
// departments), class, key, warehouse and handler filters, the kind filter
// over the loaded rows, a summary view where the window has one, preview of
// the stored document, copy of the number, export and the list printout.
#include "books/movement_stats.h"
#include "reports/stats_windows.h"
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QMenu;
class QPushButton;
class QRadioButton;

class StatsForm : public QueryForm {
    Q_OBJECT
public:
    explicit StatsForm(const StatsWindowFacts &facts, QWidget *parent = nullptr);

    void btnSearch2Click();
    // Filters the loaded document rows on their kind ("" every row); only
    // in the document view.
    void filterPopUpMenu(const QString &flag);
    void btn_ChaKanClick();
    void btnCopyClick();
    void btn_ExportClick();
    void btn_PrinClick();
    bool summaryShown() const;
    // The search as the controls stand.
    MovementQuery query() const;

    const StatsWindowFacts &facts;
    Dataset Q_Rktj, Q_Sum;
    Period period;
    PartnerBox *tGhsName = nullptr;
    ClassBox *tsplb = nullptr;
    QLineEdit *tKey = nullptr;
    KeyedCombo *comCk = nullptr, *comUser = nullptr;
    QRadioButton *rDjb = nullptr, *rHzb = nullptr;
    DataGrid *cxGrid1 = nullptr, *cxGrid2 = nullptr;
    QPushButton *btnSearch2, *btn_ChaKan, *btn_GuoLv, *btn_Export, *btn_Prin, *btn_Exit;
    QMenu *PopupMenu_Filter;

protected:
    void activate() override;
    void applyRules() override;

private:
    void showView(bool summary);
    DataGrid *shownGrid() const;
    QString m_searched; // the partner of the last search
};

// The eight windows: the class names the registry and the tests know them by,
// each its row of the window table and nothing more.
class TF_Rktj : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Rktj(QWidget *parent = nullptr);
};
class TF_Rkthtj : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Rkthtj(QWidget *parent = nullptr);
};
class TF_Cktj : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Cktj(QWidget *parent = nullptr);
};
class TF_Cktktj : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Cktktj(QWidget *parent = nullptr);
};
class TF_Fhdzd : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Fhdzd(QWidget *parent = nullptr);
};
class TF_Shdzd : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Shdzd(QWidget *parent = nullptr);
};
class TF_Fhcb : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Fhcb(QWidget *parent = nullptr);
};
class TF_Xsmltj : public StatsForm {
    Q_OBJECT
public:
    explicit TF_Xsmltj(QWidget *parent = nullptr);
};

// The kept window of a table row (created on first use).
StatsForm &keptStatsForm(const StatsWindowFacts &facts);
// Frees the kept windows (tests).
void dropStatsForms();
