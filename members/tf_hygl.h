#pragma once
// The member window ("会员管理"): the member list with its filters and card
// operations, members' till bills, the top-up history and coming birthdays.
// Kept once created.
#include "members/card_services.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TF_Hygl : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The list's search; `criteria` of the advanced query add their conditions.
    void searchMembers(const members::AdvancedCriteria *criteria = nullptr);
    void searchBills();
    void searchTopUps();
    void searchBirthdays();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnCzClick();
    void btnSmsClick();
    void btnHyszClick();
    void btnGjcxClick();
    void btnInClick();
    void btnDhzpClick();
    void batchTopUpClick();
    void transferClick();
    // Opens a card dialog on the focused member; the list follows its write.
    template <class Dialog> void cardDialogClick();
    void mobileClick();
    void toggleStatusClick();
    void clearSpendClick();
    void clearPointsClick();
    void viewPhotoClick();
    void viewReceiptClick();
    void printPage(int page);
    void exportGrid(DataGrid *g);

    QTabWidget *cxTab;
    QLineEdit *tkey, *tkey2, *tkey3;
    KeyedCombo *comJb;
    QComboBox *comStatus;
    QDateEdit *d21, *d22, *d31, *d32;
    QSpinBox *tdays;
    DataGrid *grid, *grid2, *grid3, *grid4;
    QPushButton *btn_Add, *btn_Modi, *btn_Dele, *btn_Cz, *btn_Hysz, *btn_Gjcx, *btn_In, *btn_Out, *btnDhzp, *btnSms,
        *btn_Prin, *btn_Exit;
    QAction *actStatus;

private:
    QString currentSn() const;
    bool m_activating = false;
};

extern TF_Hygl *F_Hygl;
