#pragma once
// The frame of the stock and production line dialogs: the product's labels
// (商品编号 .. 当前库存), caption and input pairs two to a row, an optional
// page "商品信息" beside the warehouse's batch page, and the buttons
// 确定(F5) / 退出(Esc). A dialog derives from DocLineDialog, places its own
// inputs after the product's labels and fills them in FormActivate.
#include "ui/doc_form/batch_page.h"
#include "ui/form.h"

class KeyedCombo;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class ResultSet;

// The read-only product labels of a line dialog.
struct GoodsLabels {
    // The order the labels stand in: the receipt's (规格型号 before 单位,
    // 生产厂商 before 注册证号), the transfer's (单位 before 规格型号,
    // 注册证号 before 生产厂商) or the count's (the receipt's with 注册证号
    // before 生产厂商 and 当前库存 before 备注).
    enum class Order { Receipt, Transfer, Count };

    QLabel *gsn = nullptr, *gname = nullptr, *ggname = nullptr, *dwname = nullptr, *gsccs = nullptr, *colorname = nullptr,
           *gbz = nullptr, *gkc = nullptr;

    GoodsLabels() = default;
    // Places them two pairs a row from `row` on (row moves past them).
    GoodsLabels(QWidget *parent, QGridLayout *grid, int &row, Order order = Order::Receipt);
    // Fills them from the product with the stock shown; returns its shelf
    // life in months (0 for an unknown product).
    int showGoods(const QString &gSn, const QString &stock);
    // Fills them from a row carrying the product's columns (g_sn, g_name,
    // gg_name, dw_name, g_sccs, color_name, g_bz); the stock is left alone.
    void showRow(const ResultSet &r);
};

class DocLineDialog : public HvForm, public GoodsLabels {
    Q_OBJECT
public:
    // `paged`: the product's page sits on the tab widget cxPage (caption
    // "商品信息") so that a batch page can follow it.
    DocLineDialog(const char *objectName, const QString &caption, bool paged, QWidget *parent = nullptr);

    virtual void btnOKClick() = 0;

    QTabWidget *cxPage = nullptr;
    DocBatchPage *batches = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

protected:
    // The parent of the product page's inputs.
    QWidget *page() const { return m_page; }
    QGridLayout *grid() const { return m_grid; }
    void placeGoods(GoodsLabels::Order order);
    // One caption and input pair at the next place; returns the caption.
    QLabel *place(const QString &caption, QWidget *w);
    // A line spanning the grid's width after the pairs placed.
    void placeNote(const QString &text);
    // Adds the batch page ("库存批次选择") to cxPage; a row clicked while
    // the dialog is not filling calls takeBatch().
    void addBatchPage(bool shown = true);
    virtual void takeBatch() {}
    // Closes the layout: pages, then the button row (`leading` first, at the left).
    void addButtons(QPushButton *leading = nullptr);

    // The quantity typed in `e`, rounded to the quantity decimals as the
    // line keeps it and above 0 so; false after saying
    // "数量不能为0或负数，重新输入！" with the focus on it.
    static bool readQuantity(QLineEdit *e, double &q);
    // The cost price typed in `e`, 0 or more; false after saying so.
    static bool readCost(QLineEdit *e, double &price);
    // The unit chosen ("" the base unit) and its factor (1 without
    // auxiliary units or for the base unit).
    static QString chosenUnit(const KeyedCombo *c);
    static double unitFactor(const QString &gSn, const QString &unit);
    // Fills the unit combo of the product, shown with its caption by cs_fzdw.
    static void fillUnits(KeyedCombo *c, QLabel *caption, const QString &gSn);

    // The current batch of the batch page with the stock shown as its
    // quantity; false (stock shown 0) when the page is empty.
    bool currentBatch(StockBatch &b);
    // What the batch a stored line names holds in the warehouse
    // (stocklines::batchStock of books/stock_lines.h), shown as the stock:
    // the figure an editor of goods going out refuses the quantity by.
    double showBatchStock(const QString &gSn, const QString &ckSn, const QString &ph, const QString &yxq,
                          const QString &scrq, const QString &mjph);

    // The stored batch's origin of the row edited (gl_djh2, idck), kept as read.
    void keepOrigin(const ResultSet &r);
    QString m_djh2;
    qint64 m_idck = 0;
    bool m_filling = false;

private:
    QVBoxLayout *m_lay;
    QWidget *m_page;
    QGridLayout *m_grid;
    int m_row = 0, m_col = 0;
};
