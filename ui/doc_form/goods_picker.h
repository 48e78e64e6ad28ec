#pragma once
// The product picker of the document forms: the goods list on the left
// (searched and sorted on the rows loaded, several rows selectable, filtered
// by supplier and warehouse), the cart on the right (the operator's rows of
// the style's scratch table, edited in place), confirmation copying the whole cart into
// the document's lines with one insert-select after the number refit.
//
// A kind's picker derives from it and supplies the caption, the cart's
// rounding, the acceptance columns, the supplier filter's tables and the
// hooks: the answer of one add action for a product (duplicates here), the
// line editor and the new-product dialog. The second goods tab ("商品列表")
// lists the goods of one class: the kind's picker puts its class tree
// beside that list (setClassPanel) and names the selected class.
#include "books/doc_cart.h"
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
struct LineTarget;
enum class LineEditMode;
struct DocKind;

// Where the picked lines go.
struct PickTarget {
    QString docNo;      // the document's (provisional) number
    QString date;       // its date "yyyy-MM-dd"
    QString ckSn;       // warehouse of the stock column and filter
    QString ghsSn;      // supplier of the supplier filter
    QString inspector;  // the handler's name (acceptance signature)
    bool saved = false; // a saved pending document: no refit
    qint64 headerId = 0; // its header row: a document saved later under the number is not it
};

struct PickerStyle {
    const char *objectName;      // "F_Cgjh_Add"
    const char *caption;         // "增加商品(采购进货)"
    cart::Rounding rounding;
    bool acceptance;             // the cart and copy carry the acceptance columns
    const char *partnerFilter;   // the kind whose audited documents the partner filter reads ("CJ")
    bool receivedAll;            // the copy's received quantity follows the quantity
    const char *cart = "jxc_tempspxf2"; // the operator's scratch table the cart lives in
    // The key beside the product when the cart is keyed by product and
    // batch (the duplicate question compares batches): the goods list's,
    // the cart's and the lines' columns holding it (books/doc_cart.h);
    // empty: keyed by product.
    ::cart::Key batchKey = {};
    // False: a product (or batch) already in the cart or on the document is
    // added again without the duplicate question (rows checked one by one
    // elsewhere, e.g. department returns by requisition line).
    bool duplicateQuestion = true;
    // The question when the picker closes with rows in the cart (nullptr:
    // "当前单据还未保存，是否保存？").
    const char *closeQuestion = nullptr;
    // A single add (through the line editor) answers the stock question too.
    bool stockOnSingleAdd = true;
};

class DocGoodsPicker : public HvForm {
    Q_OBJECT
public:
    DocGoodsPicker(const DocKind &kind, const PickerStyle &style, QWidget *parent = nullptr);

    // Opens the picker modally on the target; the number the lines went
    // under after a confirmation, "" when nothing was confirmed.
    QString pick(const PickTarget &target);
    // The target without showing (the picker's steps run by hand).
    void setTarget(const PickTarget &target) { m_target = target; }

    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void loadGoods();                 // cxPageChange
    void hcjSx();                     // search on the loaded rows
    void btnSeleClick();              // F8: the selected goods into the cart
    void autoSelect();                // quick add of the focused goods row (cs_tmzdsc)
    void btnModiClick();              // F9
    void btnDelClick();               // Del
    void btnRDelAllClick();
    void btnAddClick();               // new product
    void btnOKClick();                // F5
    void openCart(qint64 keepId = 0);
    // One in-place edit of a cart row (books/doc_cart.h setChange); a kind
    // whose rows follow rules of their own writes it its own way.
    virtual QString cartChange(qint64 id, const QString &field, const QString &typed);

    QLineEdit *tkey;
    QDoubleSpinBox *tsl;
    QCheckBox *chkGhs, *chkCk;
    QTabWidget *cxPage;
    DataGrid *cxGridView;  // goods ("商品清单")
    QWidget *cxTab2;       // "商品列表": the class tree beside cxGridGoods2View
    DataGrid *cxGridGoods2View;
    DataGrid *cxGrid1View; // cart
    QPushButton *btnSele, *btnAdd, *btnModi, *btnDel, *btnOK, *btnCancel;
    Dataset qGoods{QStringLiteral("Q_GoodsJh")};
    Dataset qGoods2{QStringLiteral("Q_Goods2")};
    // The goods list of the open tab and its dataset.
    DataGrid *openList() const;
    Dataset &openGoods();
    Dataset qCart{QStringLiteral("Q_Tempspxf")};

    const PickTarget &target() const { return m_target; }
    QString cartTable() const { return QString::fromLatin1(m_style.cart); }

protected:
    // The answer of one add action for a product already in the cart or on
    // the document: asked once per action, the first answer holds.
    enum class DupAnswer { Ask, LeaveOut, Add };
    bool admitDuplicate(const QString &gSn);
    // True when the product (and, keyed by batch, the batch of the goods
    // row being added) is in the cart or on the document.
    virtual bool isDuplicate(const QString &gSn) const;
    // A duplicate refused with this text instead of the question ("" ask).
    virtual QString duplicateRefusal() const { return QString(); }
    // Keyed by batch: the batch of the goods row being added (for
    // addToCart and the answers); "" otherwise.
    QString rowBatch() const { return m_rowBatch; }
    // The row of the open goods list being added (a list keyed by batch
    // reads the whole batch there); -1 none.
    int rowOfAdd() const { return m_row; }
    // The confirmation's copy of the cart into the target, inside its
    // transaction; the number the lines went under. Default: the kit's copy
    // after the number refit.
    virtual QString copyCart();
    // Both answers of one add action.
    bool admit(const QString &gSn) { return admitDuplicate(gSn) && admitStock(gSn); }
    // Puts the product into the cart with the default quantity and
    // cartPrice (a kind's picker may fill its own cart row: batch, prices).
    virtual qint64 addToCart(const QString &gSn);
    // Adds one product with the line editor (single add); default: straight
    // into the cart with the default quantity.
    virtual void editNewLine(const QString &gSn);
    // The price of a product put into the cart without the editor; default:
    // the purchase price by cs_cgdj (books/prices.h).
    virtual double cartPrice(const QString &gSn);
    // The stock answer of one add action (beside admitDuplicate): false
    // leaves the product out; default: always added.
    virtual bool admitStock(const QString &gSn) { return true; }
    // A new add action begins (its answers start afresh).
    virtual void beginAddAction() {}
    // The most goods one bulk add takes (0: no limit).
    virtual int bulkLimit() const { return 300; }
    // The goods list's select of the options chosen (`byClass`: the second
    // tab, its condition "a.gc_sn=?" before the order clause, its code
    // bound last by the caller); default: the purchase list.
    virtual QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps);
    // Purchases restricted to the operator's own warehouses (cs_cgyh): the
    // warehouse filter is on and fixed.
    virtual bool warehouseBound() const;
    // The line editor's target for cart row `rowId` (0 a new one) of
    // product `gSn`: the picker's document, warehouse, partner and handler.
    LineTarget cartLineTarget(LineEditMode mode, const QString &gSn, qint64 rowId = 0) const;
    // Changes a cart row with the line editor; default: nothing.
    virtual void editCartLine(qint64 id, const QString &gSn) {}
    // The new-product dialog; the new product's code or "" (default "").
    virtual QString newProduct() { return QString(); }
    // The refusal of the copy into the target, checked in the copy's
    // transaction ("" to copy): a saved document may have been audited or
    // deleted meanwhile (default: docs::pendingRefusal of the target's
    // header, books/doc_rules.h).
    virtual QString copyRefusal() const;
    virtual bool canAddProduct() const { return false; }
    // The class tree of the second tab: put beside its goods list, read
    // again at each opening (reloadClasses), its selected class code.
    void setClassPanel(QWidget *tree);
    // The read-only class tree as that panel ("DBTreeView", 160 to 220
    // wide); its `classChosen` reloads the list while that tab shows.
    template <class Tree>
    Tree *setClassTree(Tree *tree)
    {
        placeClassTree(tree);
        connect(tree, &Tree::classChosen, this, [this] { classChosen(); });
        return tree;
    }
    void placeClassTree(QTreeWidget *tree);
    // A class chosen in the tree: the class list read again while it shows.
    void classChosen();
    // The first class without sub-classes made current (after a reload;
    // the tree expanded first with `expand`).
    static void selectFirstLeaf(QTreeWidget *tree, bool expand = false);
    virtual void reloadClasses() {}
    virtual QString selectedClassSn() const { return QString(); }

    void done(int r) override;

    const DocKind *m_kind;
    PickerStyle m_style;
    PickTarget m_target;
    DupAnswer m_dup = DupAnswer::Ask;
    QString m_rowBatch;
    int m_row = -1;
    QString m_confirmed;
    bool m_asked = false;
};
