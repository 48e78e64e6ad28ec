#pragma once
// The query window over a trading kind and its return kind together
// (purchase receipts and returns, sales and sales returns) on the kit's
// query tab: the kind filter ("数据过滤"), the date compared and the order,
// the advanced search, continuous printing, payment or receipt against a
// document, the header edit, cancel one or all, the cell colours, and the
// whole return of a trading document, whose number goes back to the return
// form that opened the window. The statements are books/pair_query.h; what
// a window differs in is its PairQuerySpec.
#include "books/pair_query.h"
#include "ui/doc_form/doc_search.h"
#include "ui/form.h"

#include <QList>
#include <optional>

class DocQueryTab;
class QComboBox;
class QMenu;

// What a window keeps between openings (one per window, static in its
// feature): the kind filter, the advanced filter, whether one is showing.
struct PairQueryMemory {
    QString type, ckSn, operatorName, classSn;
    bool showing = false;
};

struct PairQuerySpec {
    const pairq::Pair *pair = nullptr;
    PairQueryMemory *memory = nullptr;
    const char *objectName = "", *title = "";
    int width = 1000, height = 640;
    QString documentsTitle;
    QString lists[3];        // the list prints of the three views
    QString exportMenus[4];  // documents, a document's lines, summary, a product's lines
    QString filterCaptions[4]; // 所有单据, the trading kind, the return kind, 欠款单据查询
    bool keepType = false;     // the kind filter lasts while the program runs
    bool keepAdvanced = false; // the advanced filter lasts beyond the opening
    bool partnerBox = true;    // else one key box (`tchkKey`) for partner, number and note
    QString cancelViewRefusal; // "" the kit's
    // Rights: cancel one with any of the positions, all with every one;
    // the whole return.
    const char *module = "";
    QList<int> cancelRights;
    int wholeRight = 2;
    // Payment or receipt against a document.
    QString payCaption, payPopup, payWrongView, payForm;
    std::function<bool()> payAllowed;
    std::function<QString(const QString &no, double yfje, double sfje, double yhje, double hkje)> payRefusal;
    QString modiForm; // the header editor
    // The whole return: the refusal of a number, whether its source is
    // there (nothing said when not), and whether the lines views hand on
    // the selected line's document (else "整单退货只能在单据表进行！").
    std::function<QString(const QString &no)> wholeRefusal;
    std::function<bool(const QString &no)> wholeFound;
    bool wholeFromLines = false;
    DocSearchDialog search;
};

class DocPairQueryForm : public HvForm {
    Q_OBJECT
public:
    DocPairQueryForm(PairQuerySpec spec, QWidget *parent = nullptr);
    ~DocPairQueryForm() override;

    void FormActivate() override;
    void FormClose() override;

    // The kind filter: "", a kind's flag, "qk"; searches.
    void setType(const QString &type);
    QString currentType() const { return m_spec.memory->type; }
    void btnChaZhaoClick();
    void btnLxdyClick();
    void btnFukuanClick();
    void btnDateClick();
    void btnZdthClick();

    // The document chosen for a whole return; nothing when closed otherwise.
    std::optional<QString> wholeReturn() const { return m_whole; }

    DocQueryTab *query;
    QComboBox *comSort, *comRq;
    QPushButton *btn_GuoLv, *btn_ChaZhao, *btn_Lxdy, *btn_Fukuan, *btn_Date, *btn_Zdth;
    QMenu *PopupMenu_Filter;
    QAction *btnRZdth, *btnRSk;

    // The filter of the shown conditions (tests read it).
    pairq::Filter filter() const;

protected:
    // A window's own controls back to their defaults before the opening's
    // query, and its own rights and column visibility after the kit's.
    virtual void resetOwn() {}
    virtual void applyOwnRights() {}

private:
    PairQuerySpec m_spec;
    std::optional<QString> m_whole;
};
