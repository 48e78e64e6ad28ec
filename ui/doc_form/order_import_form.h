#pragma once
// The import of audited order lines into the document being entered (a
// receipt from purchase orders, a sale from sales orders): the orders of a
// period (open ones; every audited one with "显示已完成单据") with the chosen
// order's lines, or the lines of every order, several of which may be
// chosen; "确定" replaces the document's lines by a whole order or adds the
// chosen lines, at the open or ("导入单据的原始数量") the ordered quantity.
// A form names its columns and objects in an OrderImportSpec, puts its own
// filter row first (setFilterRow) and supplies the statements and the
// copies; the rules are books/order_import.h and the features' own.
#include "ui/dataset.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/form.h"

#include <optional>
#include <vector>

class DataGrid;
class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

struct OrderImportSpec {
    const char *objectName = "", *title = "";
    std::vector<LineColumn> orderCols, lineCols, detailCols;
    std::function<LineVisibility()> visibility;
    // The void flag shown as a check box; rates shown as stored (the list
    // grids' way) instead of in the line format. The first column counts
    // the rows ("记录数：").
    const char *voidColumn = "";
    bool ratesAsStored = false;
    // Object names: the three datasets, the label over the order's lines
    // (the order's number and `labelField`), "导出" and "退出".
    const char *orders = "", *orderLines = "", *detail = "Q_Zjjh";
    const char *label = "", *labelField = "";
    const char *exportButton = "", *exitButton = "";
    QStringList hints; // beside the view choice
    // "确定" in the lines view closes the dialog even when no line was chosen.
    bool closeWithoutChoice = false;
};

// What a form supplies: its filters back to their defaults at the opening,
// the orders' (or with `detail` every order line's) select under its
// filters, the select of one order's lines (param: the number), and the
// copies, which give the number the lines went under.
struct OrderImportRules {
    std::function<void()> resetFilters;
    std::function<QString(bool detail, Params &ps)> select;
    std::function<QString()> orderLinesSql;
    std::function<QString(const QString &order, bool original)> importWhole;
    std::function<QString(const QList<qint64> &lineIds, bool original)> importLines;
};

class DocOrderImportForm : public HvForm {
    Q_OBJECT
public:
    DocOrderImportForm(OrderImportSpec spec, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void search();
    void setCgsp();
    void showView(bool detail);
    void btn_OK3Click();
    // The chosen lines added; false when none was chosen.
    bool btnRAddClick();

    // What an import did: the number the document's lines are under, the
    // order whose header fills the document's, whether it was whole.
    struct Done {
        QString number, order;
        bool whole = false;
    };
    std::optional<Done> done() const { return m_done; }

    QCheckBox *chkDr, *chkYs;
    QRadioButton *rDjb, *rMxb;
    QLabel *orderLabel;
    QStackedWidget *views;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid21View;
    QPushButton *btn_OK3, *exportButton, *exitButton;
    QAction *btnRAdd;
    Dataset qOrders, qOrderLines, qZjjh;

protected:
    // The form's filter row, put first; "显示已完成单据" joins its end.
    void setFilterRow(QHBoxLayout *row);
    void setRules(OrderImportRules rules) { m_rules = std::move(rules); }
    bool m_holding = false;

private:
    OrderImportSpec m_spec;
    OrderImportRules m_rules;
    QVBoxLayout *m_layout;
    std::optional<Done> m_done;
};
