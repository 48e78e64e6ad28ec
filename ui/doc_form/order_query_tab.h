#pragma once
// The query tab of the order kinds (sales orders XD, purchase orders CD),
// built from the kind's registry row: the audited orders of a period
// (preset menu beside the dates, "所有时间" too) narrowed by warehouse and
// by number, note or partner, as "单据表" (orders, with the selected one's
// lines: delivered, ordered and remaining quantities) or as "明细表" (every
// line of those orders); void orders only with "显示作废单据". The cancel
// of an audit (in 单据表 only) and voiding go through the form's hooks:
// orders post nothing, so both are status updates of the kind's rules.
#include "ui/dataset.h"

#include <QWidget>
#include <functional>

class DataGrid;
class KeyedCombo;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
struct DocKind;

struct OrderQueryHooks {
    // Cancels the audit of the order: "" when cancelled, else the refusal.
    std::function<QString(const QString &no)> unCheck;
    // Voids or restores an audited order.
    std::function<void(const QString &no, bool isVoid)> setVoid;
    // Shows a stored order ("查看单据").
    std::function<void(const QString &no)> preview;
    // The warehouse list shows only the operator's own warehouses.
    std::function<bool()> ownWarehouses;
};

class DocOrderQueryTab : public QWidget {
    Q_OBJECT
public:
    DocOrderQueryTab(const DocKind &kind, QWidget *parent = nullptr);
    const DocKind &kind() const { return *m_kind; }
    void setHooks(OrderQueryHooks hooks) { m_hooks = std::move(hooks); }
    // The caption of the delivered quantity ("销售数量", "入库数量") and of
    // the warehouse list ("收货仓库：").
    void setCaptions(const QString &delivered, const QString &warehouse);

    // Cancel by the kind's right; columns by parameter and right.
    void applyRights();
    void applyVisibility();
    // Activation: the period from the first of this month to today, the key
    // cleared, the warehouses refilled, 单据表, the void box unticked.
    void reset();
    // The tab shown: its search.
    void activate() { search(); }

    void search();
    void showView(bool lines);
    bool linesView() const { return m_lines; }
    void showOrderLines();
    void unCheckSelected();
    void toggleVoid();
    void preview();
    void exportView();
    DataGrid *viewGrid() const;
    // The number of the order selected in the view shown ("" none).
    QString currentNo() const;

    QDateEdit *tdate31, *tdate32;
    QToolButton *btnDate;
    KeyedCombo *comCk3;
    QLabel *lCk3, *LMsg;
    QLineEdit *tKey3;
    QRadioButton *rbDjb, *rbMxb;
    QCheckBox *chkQk;
    QStackedWidget *views;
    DataGrid *cxGrid31View, *cxGrid32View, *cxGrid33View;
    QPushButton *btnSearch3, *btn_Chakan3, *btn_Export3, *btn_UnChk, *btn_Exit3;
    QAction *btnRVoid;

    Dataset qCgd{QStringLiteral("Q_Cgd")}, qCgsp{QStringLiteral("Q_Cgsp")}, qCgsp2{QStringLiteral("Q_Cgsp2")};

signals:
    void exitRequested();

private:
    const DocKind *m_kind;
    OrderQueryHooks m_hooks;
    bool m_lines = false;
    bool m_holding = false;
};
