#pragma once
// "辅助单位设置": adds or changes one auxiliary unit of a product, in the mode
// its product dialog hands over. Result: accepted when saved; the dataset
// Q_GoodsDw the product dialog shows is refreshed on the saved row.
#include "masterdata/product_codes.h"
#include "ui/form.h"

class KeyedCombo;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Spxxgl_Dw : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dw(const AuxUnitDlgArg &arg, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();
    // The factor typed: in the adding modes every price follows it.
    void factorChanged();
    void ComDwChange();
    qlonglong savedId() const { return m_savedId; }

    KeyedCombo *ComDw;
    QLineEdit *g_zhxs, *g_sptm, *g_jj, *g_sj, *g_sj1, *g_sj2, *g_sj3, *g_sj4, *g_sj5, *g_lsj;
    QPushButton *btnSave, *btnCancel;

private:
    AuxUnitEntry entry() const;
    void showPrices(const ProductPrices &p);
    AuxUnitDlgArg m_arg;
    qlonglong m_savedId = -1;
    int m_decimals = 2;
    bool m_filling = false;
    QString m_shown[8]; // the price boxes as showPrices filled them
    double m_stored[8] = {};
    QString m_shownFactor; // a stored factor as shown (modifying modes)
    double m_storedFactor = 0;
};
