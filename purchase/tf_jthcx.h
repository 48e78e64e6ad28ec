#pragma once
// The purchase query ("进退货查询"): audited receipts and returns together
// on the kit's query tab (three views, presets, exports, list prints,
// cancel one or all), with the kind filter ("数据过滤"), the date compared
// and the order, the advanced filter (kept between openings), continuous
// printing, payment against a document, the header edit and the whole
// return of a receipt, which is handed back to the return form that
// opened the query. The statements are in purchase/purchase_query.h.
#include "purchase/purchase_query.h"
#include "ui/form.h"

#include <optional>

class DocQueryTab;
class KeyedCombo;
class QComboBox;
class QMenu;

class TF_Jthcx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget *parent = nullptr);
    ~TF_Jthcx() override;

    void FormActivate() override;
    void FormClose() override;

    void setType(const QString &type); // "", "cj", "ct", "qk"; searches
    QString type() const { return m_type; }
    void btnChaZhaoClick();
    void btnLxdyClick();
    void btnFukuanClick();
    void btnDateClick();

    // The receipt chosen for a whole return; nothing when closed otherwise.
    std::optional<QString> wholeReturn() const { return m_whole; }
    // Shows the query for the return form; the receipt to return whole.
    static std::optional<QString> pickWholeReturn(QWidget *parent);
    // True while a query is showing.
    static bool isShowing();

    DocQueryTab *query;
    QComboBox *comSort, *comRq;
    QPushButton *btn_GuoLv, *btn_ChaZhao, *btn_Lxdy, *btn_Fukuan, *btn_Date, *btn_Zdth;
    QMenu *PopupMenu_Filter;

    // The filter of the shown conditions (tests read it).
    pquery::Filter filter() const;

private:
    QString m_type;
    std::optional<QString> m_whole;
};
