#pragma once
// The customer or supplier panel of the current-accounts windows
// (RzPanel_Kh / RzPanel_Ghs1): the partners not forbidden (under the
// warehouse restriction those of the operator's warehouses and those bound
// to none), filtered as the operator types in the window's partner box; OK
// (F5) or a double click chooses the current one, Exit (Esc) hides it.
#include "accounts/partner_vouchers.h"
#include "ui/dataset.h"

#include <QFrame>

class DataGrid;
class QPushButton;

class PartnerPanel : public QFrame {
    Q_OBJECT
public:
    PartnerPanel(LedgerSide side, QWidget *parent);
    ~PartnerPanel() override;

    void reload();
    void closeData();
    // Shows the panel filtered on name or initials (suppliers: also the code)
    // containing the trimmed text; every partner for an empty text.
    void showFiltered(const QString &text);
    void choose();

    DataGrid *grid;
    QPushButton *btnOK, *btnExit;

signals:
    void chosen(const QString &code, const QString &name);

private:
    LedgerSide m_side;
    Dataset m_rows;
};
