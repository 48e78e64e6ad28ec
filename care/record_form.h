#pragma once
// The frame the maintenance and service record forms share: the batch list
// in two tabs (every batch, and the batches of exactly the class chosen in
// the tree) with its in-memory search, the cart of this program run with its
// line commands, the lock of the context (warehouse or customer) while the
// cart holds lines, the save key and the close question. A form derives from
// it, adds its context and common fields and implements the hooks.
#include "care/care_records.h"
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class ClassTree;
class DataGrid;
class QGridLayout;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;

class CareRecordForm : public HvForm {
    Q_OBJECT
public:
    explicit CareRecordForm(QWidget *parent = nullptr);
    ~CareRecordForm() override;

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The commands.
    void btnSeleClick();                // add the selected batch through the line dialog
    void batchDoubleClicked();          // direct add with cs_tmzdsc, else as btnSele
    void btnModiClick();
    void btnDelClick();
    // Runs the save with its checks and question; true when records were stored.
    bool runSave();
    // Reloads the list of the visible tab.
    void reloadBatches();

    const CareCart &cart() const { return m_cart; }
    // The batch list of the visible tab.
    Dataset &visibleBatches();
    DataGrid *visibleGrid() const;

    QLineEdit *tkey;
    QTabWidget *cxPage;
    DataGrid *gridJh, *gridGoods2, *gridCart;
    ClassTree *tree;
    QPushButton *btnSele, *btnModi, *btnDel, *btnOK, *btnCancel;
    QWidget *rightPanel;
    // The batch lists of the two tabs and the cart lines, owned by the form
    // (a kept form outlives the book's shared datasets).
    Dataset Q_GoodsJh{QStringLiteral("Q_GoodsJh")}, Q_Goods2{QStringLiteral("Q_Goods2")},
        Q_Tempspxf{QStringLiteral("Q_Tempspxf")};

protected:
    // Where the form puts its own controls: the context above the cart, the
    // common fields under it, and anything above the batch tabs.
    QVBoxLayout *contextLayout, *leftTopLayout;
    QGridLayout *fieldsLayout;
    void setQtyCaption(const QString &caption);

    // Hooks.
    virtual void activateContext() = 0;   // context boxes and common fields on activation
    virtual void loadBatches(Dataset &q, const std::optional<QString> &gcSn) = 0; // none: every class
    virtual std::optional<double> askQty(const CareBatch &b, bool modi, double start) = 0;
    virtual QString saveRefusal() = 0;
    virtual QString saveQuestion() const = 0;
    virtual void storeRecords() = 0;      // the save (cart emptied in it)
    virtual void clearAfterSave() = 0;
    virtual QString unsavedQuestion() const = 0;
    virtual void setContextLocked(bool locked) = 0;

    void done(int r) override;
    void resizeEvent(QResizeEvent *e) override;
    // Reopens the cart and locks or frees the context.
    void cartChanged();

private:
    void addBatch(bool direct);
    void searchChanged();
    CareCart m_cart;
    bool m_closingAsked = false;
};
