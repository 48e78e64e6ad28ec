#pragma once
// The customer or supplier panel of the current-accounts windows
// (RzPanel_Kh / RzPanel_Ghs1): the partners not forbidden (under the
// warehouse restriction those of the operator's warehouses and those bound
// to none), filtered as the operator types in the window's partner box; OK
// (F5) or a double click chooses the current one, Exit (Esc) hides it.
#include "accounts/partner_vouchers.h"
#include "ui/dataset.h"

#include <QFrame>
#include <functional>

class DataGrid;
class HvForm;
class QBoxLayout;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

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
    // Opens from the button (every partner) and as the operator types in the
    // box; a choice puts the name into the box and hands the code on.
    void attach(QLineEdit *box, QPushButton *button, const std::function<void(const QString &code)> &chosenCode);
    // The window's keys: while the panel is shown only its F5 and Esc act;
    // otherwise F2 runs the query and Esc closes the window.
    void windowKey(HvForm *window, int &key, const std::function<void()> &query);

    DataGrid *grid;
    QPushButton *btnOK, *btnExit;

signals:
    void chosen(const QString &code, const QString &name);

private:
    LedgerSide m_side;
    Dataset m_rows;
};

// The filter row of the current-accounts windows: dates with their preset
// menu, the partner box with its panel button and the number/note box, named
// as the side names them; the caller adds the rest of the row.
struct PartnerFilterRow {
    QDateEdit *from, *to;          // tdate11, tdate12
    QToolButton *presets;     // btnMenu1
    QPushButton *panelButton; // btnGhsSele
    QLineEdit *partnerBox, *keyBox; // tKhName1 / tkey, suppliers tkey / tkey2
};
PartnerFilterRow partnerFilterRow(QWidget *form, QBoxLayout *row, LedgerSide side);
