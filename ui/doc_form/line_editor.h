#pragma once
// The line editor of the purchase documents: one product's unit, quantity,
// price, tax, tax-inclusive price, discount and total recomputed live
// (books/doc_lines.h LineCalc), the batch fields with expiry from the shelf
// life, the product's data, stock in the document's warehouse, last price
// and its last ten audited lines; confirmation writes exactly one row into
// the cart or the document's lines and closes.
//
// A kind's editor derives from it and names its caption, its history select
// and whether the acceptance record is kept.
#include "books/doc_lines.h"
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
struct DocKind;

// What the editor works on.
struct LineTarget {
    LineEditMode mode = LineEditMode::CartAdd;
    QString gSn;
    qint64 rowId = 0;    // the cart row or line edited (modes that read one)
    QString docNo, date; // the document's number and date
    QString ckSn, ghsSn; // warehouse (stock) and supplier (history)
    QString handler;     // not used for the inspector: the staff list's first
    double qty = 1;      // default quantity of a new cart row
};

struct PendingDoc;
// A line of a pending document changed from the pending tab (its
// modifyLine hook): the document's number, date, warehouse and partner.
LineTarget pendingLineTarget(const PendingDoc &d, qint64 lineId, const QString &gSn);

struct LineEditorStyle {
    const char *objectName; // "F_Cgjh_Sele"
    const char *caption;    // "商品信息(采购进货)"
    bool acceptance;        // keeps the acceptance record
    const char *historyLines, *historyHeaders; // "jxc_jhsp", "jxc_jhd"
    bool receivedAll;       // written received quantity follows the quantity
};

class DocLineEditor : public HvForm {
    Q_OBJECT
public:
    DocLineEditor(const DocKind &kind, const LineEditorStyle &style, const LineTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnOKClick();
    void btnPicClick();
    // The number the row went under (a new document line may be refitted).
    QString docNo() const { return m_target.docNo; }
    bool written() const { return m_written; }

    // Pushes the arithmetic to the inputs (without triggering them).
    void showCalc();
    // A price taken from a list (history, quotation): the base unit, no tax,
    // the price, and the quantity when `qty` is above 0.
    void takeBaseUnitPrice(double price, double qty = 0);

    QLabel *gsn, *gname, *ggname, *dwname, *gsccs, *colorname, *gbz, *gkc, *gscjj;
    QLineEdit *tgpjjj, *tsl, *ttax, *ttaxdj, *tdzl, *tzje, *tph, *tmjph, *tnote;
    QLineEdit *tzlzk, *tccbg, *tysjl;
    KeyedCombo *comDw, *comYsr;
    QDateEdit *tdate1, *tyxq, *tjhrq, *tysrq;
    QCheckBox *chkYxq;
    QTabWidget *cxPage;
    DataGrid *historyGrid;
    QPushButton *btnPic, *btnOK, *btnCancel;
    QWidget *acceptanceBox;
    Dataset qJhLs{QStringLiteral("Q_JhLs")};
    LineCalc calc;

protected:
    const LineTarget &target() const { return m_target; }
    const DocKind &editorKind() const { return *m_kind; }
    // Columns `cols` of the row edited (cart row or line) while it is the
    // one the editor works on (editedRow of books/doc_lines.h): no row
    // once it is no longer the window's.
    ResultSet editedValues(const QString &cols) const;
    // The refusal of the write, checked in the write's transaction ("" to
    // write): the line of a saved document may no longer be open to change.
    virtual QString writeRefusal() const { return QString(); }
    // The price of the product in a unit ("" the base unit) as stored, ""
    // when the row holds none; default: the purchase price by cs_cgdj.
    virtual QString unitPrice(const QString &unit) const;
    // The stock shown ("当前库存"); default: the product's stock in the
    // document's warehouse.
    virtual QString stockText() const;
    // Discounts on for the kind (the total typed moves the discount);
    // default: the purchase discount setting cs_jhzk.
    virtual bool discountsOn() const;
    // The kind's checks of a confirmation, after the numbers were read and
    // before anything else (refusals shown, questions asked): false keeps
    // the editor open and writes nothing; default: none.
    virtual bool confirmChecks() { return true; }
    // The kind's further values of the row written (LineValues::extra).
    virtual void completeValues(LineValues &v) {}
    // The row was written (its id; the document's number in target()),
    // inside the write's transaction: a kind's rules may finish it (an
    // outbound line spread over the batches); default: nothing.
    virtual void lineWritten(qint64 rowId) {}
    // The sales editors' price row, put above the pages: the line price box
    // renamed `tgsj` with `priceCaption`, "价格选择" (btnSpsj), the retail
    // price `tlsj` and, with `withCost`, the base unit's cost `tcbj`
    // ("基本单位成本价："), both read-only.
    struct PriceRow {
        QPushButton *btnSpsj = nullptr;
        QLineEdit *tlsj = nullptr, *tcbj = nullptr;
    };
    PriceRow addSalesPriceRow(const QString &priceCaption, bool withCost);

private:
    void fill();
    void prefillFromRow();
    void setYxq(const QString &stored);
    bool readNumber(QLineEdit *e, double &out);

    const DocKind *m_kind;
    LineEditorStyle m_style;
    LineTarget m_target;
    int m_shelfMonths = 0;
    bool m_written = false;
    bool m_filling = false;
};

// A stored date text as a date; today when it does not read as one.
QDate storedDateOrToday(const QString &text);
