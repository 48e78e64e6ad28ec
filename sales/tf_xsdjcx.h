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
#include "ui/doc_form/pair_query_form.h"

class DataGrid;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QueryChart;

class TF_Xsdjcx : public DocPairQueryForm {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget *parent = nullptr);
    ~TF_Xsdjcx() override;

    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The kind filter ("", "xs", "xt", "qk"), kept for the next opening.
    static QString type();
    // Forgets the kind filter: every document at the next opening.
    static void resetType();
    // The chart: drawn from the chart's rows by the content list and style.
    void setChartValue();
    void searchChart();
    // The goods panel's product taken: the chart of that product alone.
    void takeChartGoods();
    // The goods list read again in the order of its column (the class name
    // by the class table's); "" the list's own order.
    void sortChartGoods(const QString &field, bool descending);

    // Shows the query for the return form; the sale to return whole.
    static std::optional<QString> pickWholeReturn(QWidget *parent);
    // True while a query is showing.
    static bool isShowing();

    QComboBox *comContent;
    QPushButton *btnView4;
    // The chart view.
    QueryChart *DBChart_Tjh;
    QRadioButton *rBar, *rLine;
    QLineEdit *tTjtKey;
    QToolButton *btnGoods;
    QWidget *RzPanel_Goods;
    DataGrid *cxGrid6View;
    QPushButton *btnGoodsOK, *btnGoodsExit;
    Dataset qChart{QStringLiteral("Q_ChartXsdjcs")}, qGoodsCX{QStringLiteral("Q_GoodsCX")};

protected:
    void resetOwn() override;
    void applyOwnRights() override;

private:
    void openGoodsPanel();
    QString m_goodsOrderField;
    bool m_goodsDescending = false;
};
