#pragma once
// Split and bundle ("商品拆分捆绑"): six tabs. The split and bundle entry
// tabs each run in three steps (product and lines, preview, save) with the
// product chooser over stock batches, the result or component picker and
// line dialogs; the pending and query tabs of both kinds are the kit's
// (ui/doc_form), sharing the advanced query of TF_Cfkb_Cx. The rules are
// in stock/split_docs.h, the postings in engine/post_split_docs.h.
#include "stock/split_docs.h"
#include "stock/tf_kcdb_cx.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/form.h"

class DataGrid;
class DocPendingTab;
class DocTabSet;
class DocQueryTab;
class KeyedCombo;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class Report;

class TF_Cfkb : public HvForm {
    Q_OBJECT
public:
    explicit TF_Cfkb(QWidget *parent = nullptr);

    // One entry tab's controls (split: the source out of comCk; bundle: the
    // bundle product into comCk).
    struct Entry {
        const DocKind *kind = nullptr;
        QWidget *tab = nullptr;
        QLabel *gldjh = nullptr;
        QDateEdit *date = nullptr;
        KeyedCombo *comCk = nullptr, *comUser = nullptr;
        QLineEdit *tnote = nullptr, *tsp = nullptr, *tsl = nullptr;
        QPushButton *btnGoods = nullptr;
        QLabel *tname = nullptr, *tkc = nullptr, *tcbj = nullptr, *tzje = nullptr, *tgg = nullptr, *tdw = nullptr,
               *tsccs = nullptr, *lcbj = nullptr, *lzje = nullptr;
        QLabel *tphShown = nullptr, *tyxqShown = nullptr, *tscrqShown = nullptr, *tmjphShown = nullptr; // split batch
        QLineEdit *tph = nullptr, *tmjph = nullptr;                                                    // bundle batch
        QDateEdit *tdate1 = nullptr, *tyxq = nullptr;
        QCheckBox *chkYxq = nullptr;
        QWidget *RzPanel_Goods = nullptr, *step2 = nullptr, *step3 = nullptr;
        QLineEdit *tGoods = nullptr;
        DataGrid *goodsGrid = nullptr, *linesGrid = nullptr, *previewGrid = nullptr;
        QPushButton *btnGoodsOk = nullptr, *btnGoodsExit = nullptr, *btnAdd = nullptr, *btnModi = nullptr,
                    *btnDele = nullptr, *btnPrin = nullptr, *btnNext = nullptr, *btnPrev = nullptr, *btnOk = nullptr;
        Dataset *goods = nullptr, *lines = nullptr, *preview = nullptr;
        // The chosen product and what the form holds of it.
        QString chosen;
        double coefficient = 0; // split: g_clxs of the source
        int shelfMonths = 0;    // bundle: g_bzq of the product
        double batchStock = 0;  // split: the chosen batch's stock
        QString dateText;       // the date the number was drawn for
        bool initialising = false;
    };

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void initTab(Entry &e);                 // initcxTab1 / initcxTab2
    void openLines(Entry &e);               // openCf / openKb
    void openGoodsChooser(Entry &e);        // btnGoodsSele / btnSpeedKb1
    void confirmGoods(Entry &e);            // the chooser's confirm
    void quantityChanged(Entry &e);
    void warehouseChanged(Entry &e);
    void dateChanged(Entry &e);
    void setButtons(Entry &e);              // setCfButtons / setKbButtons
    void setKbdZje();
    void addLines(Entry &e);                // "新增商品(F2)"
    void modifyLine(Entry &e);
    void deleteLine(Entry &e);
    void next(Entry &e);                    // "下一步(&N)"
    void previous(Entry &e);                // "上一步(&P)"
    void save(Entry &e);                    // step 3 "确定(F5)"
    void printEntry(Entry &e, bool preview);
    splitdocs::Head headOf(const Entry &e) const;
    // The chosen product as the header shows it (split: its batch and that
    // batch's stock; bundle: the batch proposed).
    struct Chosen {
        QString gSn, gName, gg, dw, sccs, ph, yxq, scrq, mjph;
        double coefficient = 0;
        int shelfMonths = 0;
        double batchStock = 0;
    };
    void showChoice(Entry &e, const Chosen &c);
    // A wizard started again: the header kept with its lines.
    void restoreHead(Entry &e, const splitdocs::Head &kept);
    // The header as now chosen goes with the lines (splitdocs::keepHead).
    void keepHead(Entry &e);

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3, *cxTab4, *cxTab5, *cxTab6;
    Entry split, bundle;
    DocTabSet *tabs;
    DocPendingTab *pendingCf, *pendingKb;
    DocQueryTab *queryCf, *queryKb;
    Dataset qGoods3{QStringLiteral("Q_Goods3")}, qGoods4{QStringLiteral("Q_Goods3")};
    Dataset qCfsp{QStringLiteral("Q_Cfsp")}, qKbsp{QStringLiteral("Q_Kbsp")};
    Dataset qCfspTmp{QStringLiteral("Q_CfspTmp")}, qCfspTmp1{QStringLiteral("Q_CfspTmp1")};

private:
    void buildEntry(Entry &e, bool isSplit);
    DocTabHooks tabHooks(const DocKind &k);
    void tabChanged(int index);
    bool setPrinPara(Report &rep, const QString &no, bool stored);
    Entry *shownEntry();
    StockDocQuery m_query; // the advanced query's conditions, shared by both query tabs
};

extern TF_Cfkb *F_Cfkb;
