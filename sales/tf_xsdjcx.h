#pragma once
// The sales document query ("销售退货查询"): audited sales and returns
// together on the kit's query tab (documents with their lines, summary by
// product, line detail) and the daily chart (sums by day, or one product's
// sales), with the kind filter ("数据过滤", kept while the program runs),
// the date compared and the order, the advanced filter (TF_Xsth_Search,
// cleared at every opening), cancel one or all, continuous printing, the
// receipt against a document, the header edit, the exports and the whole
// return of a sale, whose number goes back to the return form that opened
// the query. The statements are in sales/sales_query.h.
#include "sales/sales_query.h"
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class DocQueryTab;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QueryChart;

class TF_Xsdjcx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget *parent = nullptr);
    ~TF_Xsdjcx() override;

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The kind filter: "", "xs", "xt", "qk"; kept for the next opening; searches.
    void setType(const QString &type);
    static QString type();
    // Forgets the kind filter: every document at the next opening.
    static void resetType();
    void btnChaZhaoClick();
    void btnUnChkClick();
    void btnFukuanClick();
    void btnDateClick();
    void btnZdthClick();
    void btnExportClick();
    // The chart: drawn from the chart's rows by the content list and style.
    void setChartValue();
    void searchChart();
    // The goods panel's product taken: the chart of that product alone.
    void takeChartGoods();

    // The sale chosen for a whole return; nothing when closed otherwise.
    std::optional<QString> wholeReturn() const { return m_whole; }
    // Shows the query for the return form; the sale to return whole.
    static std::optional<QString> pickWholeReturn(QWidget *parent);
    // True while a query is showing.
    static bool isShowing();

    DocQueryTab *query;
    QComboBox *comSort, *comRq, *comContent;
    QPushButton *btn_GuoLv, *btn_ChaZhao, *btn_Lxdy, *btn_Fukuan, *btn_Date, *btn_Zdth, *btnView4;
    QMenu *PopupMenu_Filter, *PopupMenu_Export;
    QAction *btnRUnChk, *btnRZdth, *btnRSk;
    // The chart view.
    QueryChart *DBChart_Tjh;
    QRadioButton *rBar, *rLine;
    QLineEdit *tTjtKey;
    QToolButton *btnGoods;
    QWidget *RzPanel_Goods;
    DataGrid *cxGrid6View;
    QPushButton *btnGoodsOK, *btnGoodsExit;
    Dataset qChart{QStringLiteral("Q_ChartXsdjcs")}, qGoodsCX{QStringLiteral("Q_GoodsCX")};

    // The filter of the shown conditions (tests read it).
    squery::Filter filter() const;

private:
    void openGoodsPanel();
    std::optional<QString> m_whole;
};
